// What the terminal type named by TERM can do, asked of its description
// before anything is sent to the terminal.
#pragma once

namespace tallimor {

// Whether the type is known and can put the cursor anywhere on the screen;
// on any other every frame would land on one row.
bool terminalAddressesCursor();

// Whether the terminal takes UTF-8, as the user's locale says (its
// character type is taken from the environment).
bool terminalTakesUtf8();

}  // namespace tallimor
