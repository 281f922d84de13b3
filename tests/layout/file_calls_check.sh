#!/usr/bin/env bash
# Only src/system calls the operating system on files and directories: every
# other room reaches them through its call table, which the tests replace to
# fail calls and cut the power. This looks at what each room's library
# leaves for the system to supply (nm -u) and fails, naming the room and the
# call, when a room but system calls a function that only works on files.
# Calls that also serve pipes, sockets and terminals (open, read, write,
# close, fcntl, dup2, access) are the terminal's and the supervisor's own
# business and are not counted. The calls on processes and signals (fork,
# exec, wait, kill, the signal actions and masks, the process ties, shared
# memory, the socket pair that hands a descriptor from one process to the
# other) are src/system's too: a room but system that calls one fails the
# same way.
set -euo pipefail
build=${1:?usage: file_calls_check.sh BUILD_DIR}
file_only='stat|stat64|lstat|lstat64|fstat|fstat64|fstatat|fstatat64|rename|renameat|renameat2|unlink|unlinkat|rmdir|mkdir|mkdirat|fsync|fdatasync|sync_file_range|opendir|fdopendir|readdir|readdir64|closedir|scandir|flock|lockf|ftruncate|ftruncate64|truncate|fallocate|fallocate64|posix_fallocate|posix_fallocate64|link|linkat|symlink|symlinkat|readlink|readlinkat|mkstemp|mkstemp64|mkostemp|mkdtemp|tmpfile|fopen|fopen64|freopen|realpath|chmod|fchmod|fchmodat|chown|fchown|umask|pread|pread64|pwrite|pwrite64|preadv|pwritev'
process_only='fork|vfork|execv|execve|execvp|execvpe|execl|execlp|execle|fexecve|waitpid|wait|wait3|wait4|waitid|kill|killpg|raise|sigaction|signal|sigprocmask|pthread_sigmask|sigaltstack|sigsuspend|sigemptyset|sigfillset|sigaddset|sigdelset|prctl|posix_spawn|posix_spawnp|setsid|setpgid|getpgid|getpid|getppid|pipe|pipe2|mmap|mmap64|munmap|socketpair|sendmsg|recvmsg|syscall'
libraries=$(find "$build/src" -name 'libtallimor_*.a' | sort)
[ -n "$libraries" ] || { echo "no room libraries under $build/src" >&2; exit 1; }
status=0
for library in $libraries; do
  room=$(basename "$library" .a)
  room=${room#libtallimor_}
  [ "$room" = system ] && continue
  calls=$(nm -u "$library" | awk '{print $NF}' | sed 's/@.*//' | grep -xE "$file_only" | sort -u || true)
  if [ -n "$calls" ]; then
    echo "src/$room calls the system on files itself: $(echo $calls)" >&2
    status=1
  fi
  calls=$(nm -u "$library" | awk '{print $NF}' | sed 's/@.*//' | grep -xE "$process_only" | sort -u || true)
  if [ -n "$calls" ]; then
    echo "src/$room calls the system on processes or signals itself: $(echo $calls)" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "only src/system calls the system on files, processes and signals ($(echo "$libraries" | wc -l) rooms read)"
exit "$status"
