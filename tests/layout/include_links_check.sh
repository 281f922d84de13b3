#!/usr/bin/env bash
# Every room's code includes headers only of the rooms its library links,
# all the way down (and of its own): the plan of which room stands on which
# is then the one the build links, not only the one the comments tell. Each
# room's headers are visible to every other, so only this check keeps an
# include from reaching a room the library does not link. The rooms each
# room links come from CMake (room_links.txt, written at configuration).
set -euo pipefail
src=${1:?usage: include_links_check.sh SRC_DIR ROOM_LINKS_FILE}
links=${2:?usage: include_links_check.sh SRC_DIR ROOM_LINKS_FILE}
declare -A allowed linked
while IFS=: read -r room rooms; do
  allowed[$room]=" $room $rooms "
  linked[$room]=${rooms# }
done <"$links"
[ ${#allowed[@]} -gt 0 ] || { echo "no rooms in $links" >&2; exit 1; }
status=0
files=0
for folder in "$src"/*/; do
  room=$(basename "$folder")
  if [ -z "${allowed[$room]+set}" ]; then
    echo "src/$room has no entry in $links" >&2
    status=1
    continue
  fi
  while IFS= read -r -d '' file; do
    files=$((files + 1))
    while IFS=: read -r line included; do
      other=${included%%/*}
      [ -n "${allowed[$other]+set}" ] || continue  # not a room: a system or package header
      if [[ "${allowed[$room]}" != *" $other "* ]]; then
        echo "src/${file#"$src"/}:$line includes $included, but src/$room links only: ${linked[$room]}" >&2
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/' || true)
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
[ "$status" = 0 ] && echo "every include stays within the rooms its library links ($files files read)"
exit "$status"
