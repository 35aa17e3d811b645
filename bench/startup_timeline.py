#!/usr/bin/env python3
"""The samples of one thread of a perf recording between two moments, each
put to the outermost step of the program's start-up it fell in, with the
time of the first sample of each step. Called by startup-profile.sh.

    startup_timeline.py PERF_DATA TID START END HZ
"""
import collections
import re
import subprocess
import sys

data, tid, t0, t1, hz = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
out = subprocess.run(["perf","script","-i",data,"--tid",tid,"-F","time,ip,sym,dso","--time",f"{t0},{t1}"],capture_output=True,text=True).stdout
samples=[]; cur=None
for line in out.splitlines():
    if not line.strip():
        if cur: samples.append(cur); cur=None
        continue
    m=re.match(r'\s*(\d+\.\d+):\s*$',line)
    if m: cur=(float(m.group(1)),[]); continue
    if cur is not None: cur[1].append(line.strip())
if cur: samples.append(cur)
# Inner steps first: a sample goes to the first of these found in its stack.
keys=["app::TForm1::FormShow","app::TForm1::TForm1","app::TForm2::TForm2","app::TForm3::TForm3","app::TForm4::TForm4",
      "browser::Session::Session","browser::Session::PrefetchHost","fw::InstallBaseStyle","gtk_init","fw::Application::Application",
      "gtk_widget_realize","gtk_widget_map","gtk_widget_show","fw::Application::Run","app::CreateForms","app::Run"]
by=collections.Counter(); first={}
for t,stack in samples:
    label="(outside app::Run)"
    for k in keys:
        if any(k in f for f in stack): label=k; break
    by[label]+=1; first.setdefault(label,t)
n=len(samples)
print(f"{n} samples, {(t1-t0)*1000:.1f} ms")
for k,c in sorted(by.items(), key=lambda kv:first[kv[0]]):
    print(f"  {k:35} {c:4d} samples ({c/hz*1000:.1f} ms)  first at +{(first[k]-t0)*1000:.1f} ms")
