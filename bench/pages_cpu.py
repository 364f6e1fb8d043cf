"""Runs a command (the driver) and passes its standard output through, adding to each `stats` line the process's
processor time per frame since the previous one ("cpuMsPerFrame", all threads: the software renderer's too) and the
load average at that moment ("load"). Frame times swing with the machine's load; the processor time a frame takes
swings far less, so it compares pages and changes on a busy machine."""
import json
import os
import subprocess
import sys

TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


def cpu_ms(pid):
    # utime and stime, fields 14 and 15, counted after the command name, which may hold spaces.
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * TICK_MS


process = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, text=True)
last = cpu_ms(process.pid)
for line in process.stdout:
    if line.startswith('{"frames"'):
        now = cpu_ms(process.pid)
        report = json.loads(line)
        report["cpuMsPerFrame"] = (now - last) / max(1, report["frames"])
        report["load"] = os.getloadavg()[0]
        last = now
        line = json.dumps(report) + "\n"
    sys.stdout.write(line)
    sys.stdout.flush()
sys.exit(process.wait())
