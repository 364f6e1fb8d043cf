"""Reads the driver's output and prints one row per measured `stats`: the second of each pair, since every page
first settles over one `stats` window. The labels come from the script's `# measure: NAME` lines, in order."""
import json
import re
import sys
from pathlib import Path

labels = re.findall(r"^# measure: (\S+)", Path(sys.argv[1]).read_text(), re.MULTILINE)
reports = [json.loads(line) for line in sys.stdin if line.startswith('{"frames"')]
header = ("what", "median ms", "p99 ms", "cpu ms", "load", "calls", "triangles", "allocs/frame", "peak MiB")
print("{:16} {:>9} {:>8} {:>7} {:>5} {:>5} {:>9} {:>12} {:>8}".format(*header))
for label, r in zip(labels, reports[1::2]):
    # Processor time per frame and the load average come from bench/pages_cpu.py, when it ran the driver.
    cpu, load = r.get("cpuMsPerFrame", float("nan")), r.get("load", float("nan"))
    print(f"{label:16} {r['frameMsMedian']:9.2f} {r['frameMsP99']:8.2f} {cpu:7.1f} {load:5.1f} {r['drawCallsMax']:5}"
          f" {r['trianglesMax']:9} {r['allocationsPerFrame']:12.2f} {r['peakRssMiB']:8.1f}")
if len(reports) < 2 * len(labels):
    sys.exit(f"only {len(reports)} reports for {len(labels)} measures: the script stopped early")
