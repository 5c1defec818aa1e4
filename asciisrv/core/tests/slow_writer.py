# A producer of data files as the server meets them. "slow": the file is written in its
# final place line by line over the given seconds, an exclusive flock held all the while;
# "rename": written whole under a name the server does not look at, then renamed into
# place. Prints "writing" once the file exists and "done" when it is complete.
import fcntl
import os
import sys
import time

mode, path, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
lines = sys.argv[4:]

if mode == "slow":
    with open(path, "w", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        print("writing", flush=True)
        for line in lines:
            f.write(line + "\n")
            f.flush()
            time.sleep(seconds / max(len(lines), 1))
        fcntl.flock(f, fcntl.LOCK_UN)
else:
    part = path + ".part"
    print("writing", flush=True)
    with open(part, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    time.sleep(seconds)
    os.rename(part, path)
print("done", flush=True)
