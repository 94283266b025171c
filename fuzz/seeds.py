#!/usr/bin/env python3
"""Writes the seeds of fuzz_requests into fuzz/corpus, one file per seed.

Each seed is a short script in the input format described at the top of
requests_fuzzer.cpp: values and device and user scripting, then requests and
method runs that reach each method's dialogue, its sends and response
displays, and its abort paths. Run it again after changing the format or the
catalogue: fuzz/seeds.py (it replaces the seeds it writes and leaves other
files alone).
"""
import pathlib
import re
import struct

root = pathlib.Path(__file__).resolve().parent.parent
catalogue = (root / "shell/include/shell/catalogue.def").read_text()


def names(kind):
    return re.findall(r"^DD_%s\((\w+), \d+\)" % kind, catalogue, re.M)


variables = names("VARIABLE")
methods = names("METHOD")
kinds = {"variable": names("VARIABLE"), "command": names("COMMAND"), "menu": names("MENU"),
         "method": methods, "relation": names("RELATION"), "array": names("ARRAY"),
         "collection": names("COLLECTION")}
assert len(variables) == 650 and len(methods) == 33

# The requests in the order of support/requests.h, with the kind of their items.
requests = [("VarAttrs", "variable"), ("VarType", "variable"), ("VarValidity", "variable"),
            ("CmdAttrs", "command"), ("MenuAttrs", "menu"), ("MethodAttrs", "method"),
            ("MethodValidity", "method"), ("RefreshSpecifier", "relation"), ("ArrayAttrs", "array"),
            ("CollectionAttrs", "collection"), ("UnitSpecifier", None), ("WriteAsOneSpecifier", None),
            ("EditDisplayAttrs", None)]

u8 = lambda x: struct.pack("<B", x)
u16 = lambda x: struct.pack("<H", x)
i16 = lambda x: struct.pack("<h", x)
i32 = lambda x: struct.pack("<i", x)
f64 = lambda x: struct.pack("<d", x)
text = lambda s: u8(len(s)) + s.encode()

# ---- values ----

def long(n): return u8(5) + i32(n)
def integer(n): return u8(4) + i16(n)
def double(x): return u8(7) + u8(255) + f64(x)
def special(k): return u8(7) + u8(k)  # 0 NaN, 1 +inf, 2 -inf, 3 largest, ...
def string(s): return u8(11) + text(s)
null = u8(1)
empty = u8(0)

# ---- steps ----

AS_IS, OWN, NEW, NONE = 7, 1, 0, 2


def value(var, v): return u8(0) + u16(variables.index(var)) + v


def request(name, member, kind=None, name_form=AS_IS, obj=OWN):
    index = [r for r, _ in requests].index(member)
    pool = kinds[kind or requests[index][1]] if requests[index][1] else None
    item = pool.index(name) if pool else 0
    return u8(1) + u8(index) + u16(item) + u8(name_form) + u8(obj)


def run(method, obj=OWN, in_abort=0, name_form=AS_IS):
    return u8(2) + u8(methods.index(method)) + u8(name_form) + u8(obj) + u8(in_abort)


def respond(cmd, code): return u8(3) + u8(cmd) + i32(code)
def reply(cmd, var, v, trans=255): return u8(4) + u8(cmd) + u8(trans) + u16(variables.index(var)) + v
def status(s): return u8(5) + u8(s)
def answer(v): return u8(6) + v
def abort_at(n): return u8(7) + u8(n)
def language(code): return u8(8) + u8(["en", "fr", "de", "kt", "xx"].index(code))


seeds = {}


def seed(name, *steps):
    seeds[name] = b"".join(steps)


# ---- the trims: selection off, 4 mA, 20 mA; an abort at each interaction ----

for n in (1, 2, 3):
    sel = "CURROUTPADJSEL%d" % n
    seed("trim%d-off-note" % n, value(sel, integer(0)), run("TrimmCurrOutp%d" % n))
    # The selection comes back with the read (command 174), the meter value from the user.
    seed("trim%d-4mA-entered" % n, reply(174, sel, integer(1)), answer(double(4.02)),
         run("TrimmCurrOutp%d" % n))
    seed("trim%d-20mA-entered" % n, value(sel, long(2)), answer(string("19.98")), language("de"),
         run("TrimmCurrOutp%d" % n))
for at in range(1, 6):
    seed("trim1-4mA-abort-at-%d" % at, value("CURROUTPADJSEL1", integer(1)), abort_at(at), run("TrimmCurrOutp1"))
seed("trim2-20mA-abort-in-abort-method", value("CURROUTPADJSEL2", integer(2)), abort_at(4), run("TrimmCurrOutp2"),
     abort_at(5), run("TrimmCurrOutp2"))
seed("trim3-abort-while-in-abort", value("CURROUTPADJSEL3", integer(1)), abort_at(2), run("TrimmCurrOutp3", in_abort=1))
seed("trim1-odd-in-abort", value("CURROUTPADJSEL1", integer(2)), abort_at(3),
     run("TrimmCurrOutp1", in_abort=2) + i16(1))
seed("trim-answers-of-every-kind", value("CURROUTPADJSEL2", integer(2)), answer(null), answer(special(0)),
     answer(string("no number")), run("TrimmCurrOutp2"), run("TrimmCurrOutp2"), run("TrimmCurrOutp2"))
seed("return-to-normal", language("fr"), run("return_to_normal"), abort_at(1), run("return_to_normal"))

# ---- the configuration-changed flag: sends, a response display, aborts ----

seed("reset-ccf-display", respond(38, 7), status(64), run("__XLQ__ResetCCFMethod"))
seed("reset-ccf-code-256", respond(38, 256), run("__XLQ__ResetCCFMethod"))
seed("reset-ccf-abort-at-send", respond(38, 0), abort_at(1), run("__XLQ__ResetCCFMethod"))
seed("reset-ccf-abort-at-display", respond(38, 32), abort_at(2), run("__XLQ__ResetCCFMethod"))
seed("reset-config-change-flag", respond(38, 5), run("reset_config_change_flag"), abort_at(1),
     run("reset_config_change_flag"))
seed("header-status", value("device_status", integer(1)), run("header_status_update"),
     value("device_status", integer(64)), value("__XLQ__LASTCOMMUNICATIONSTATUS", integer(3)),
     run("header_status_update"), value("device_status", long(70000)), run("header_status_update"))

# ---- parameters read and sent by number ----

seed("parameters", *[run(m) for m in methods if m.startswith(("rd_", "send_"))])
seed("batch-name-transactions", reply(180, "BATCHINGBATCHNAME3", string("Recipe 3"), trans=1),
     reply(182, "varIdx16", long(9317), trans=2), run("rd_BATCHINGBATCHNAME3"), run("rd_BATCHINGBATCHNAME6"),
     abort_at(1), run("rd_BATCHINGBATCHNAME4"))

# ---- the helpers before an edit ----

seed("curr-symmetry", value("CURROUTPASSIGN2", integer(1)), value("CURROUTPASSIGNEDVAL04MA2", double(-5.0)),
     value("CURROUTPASSIGNEDVAL20MA2", double(5.0)), run("IsCurr2Symmetry"),
     value("CURROUTPASSIGN3", integer(3)), value("CURROUTPASSIGNEDVAL04MA3", special(1)),
     value("CURROUTPASSIGNEDVAL20MA3", special(0)), run("IsCurr3Symmetry"))
seed("freq-symmetry", value("HWBLOCKTABLEENTRY2", integer(68)), value("HWBLOCKTABLEENTRY3", integer(68)),
     value("FREQOUTPASSIGN1", integer(2)), value("FREQOUTPSTARTVAL1", double(0.0)),
     value("FREQOUTPENDVAL1", double(1e39)), run("IsFreq1Symmetry"), value("FREQOUTPASSIGN2", integer(1)),
     run("IsFreq2Symmetry"))
seed("state-symmetry", value("HWBLOCKTABLEENTRY3", integer(68)), value("HWBLOCKTABLEENTRY2", integer(68)),
     value("STATEOUTPASSIGN1", integer(8)), value("STATEOUTPONVAL1", double(2.0)),
     value("STATEOUTPOFFVAL1", double(-1.0)), run("IsState1Symmetry"), value("STATEOUTPASSIGN2", integer(40)),
     run("IsState2Symmetry"))
seed("relay-symmetry", value("HWBLOCKTABLEENTRY3", integer(72)), value("HWBLOCKTABLEENTRY4", integer(72)),
     value("STATERELOUTPASSIGN1", integer(30)), value("STATERELOUTPVALON1", double(1.0)),
     value("STATERELOUTPVALOFF1", double(1.5)), run("IsRel1Symmetry"), value("STATERELOUTPASSIGN2", integer(12)),
     run("IsRel2Symmetry"))
seed("symmetry-not-applicable-and-beyond-single", value("CURROUTPASSIGN2", integer(0)), run("IsCurr2Symmetry"),
     value("HWBLOCKTABLEENTRY2", integer(68)), value("STATEOUTPASSIGN1", integer(3)), run("IsState1Symmetry"),
     value("STATEOUTPASSIGN1", integer(8)), value("STATEOUTPONVAL1", double(-1e39)),
     value("STATEOUTPOFFVAL1", double(1e39)), run("IsState1Symmetry"))
seed("symmetry-beyond-16-bits", value("CURROUTPASSIGN2", long(70000)), run("IsCurr2Symmetry"))
seed("pulse-freq-assign", value("HWBLOCKTABLEENTRY2", integer(68)), value("HWBLOCKTABLEENTRY3", integer(68)),
     value("PULSEFREQOUTPOPERATIONMODE1", integer(0)), value("PULSEOUTPASSIGN1", integer(2)),
     value("PULSEFREQOUTPOPERATIONMODE2", integer(2)), value("STATEOUTPASSIGN2", integer(9)),
     run("IsPulseFreqAssign"), value("PULSEFREQOUTPOPERATIONMODE1", integer(1)), run("IsPulseFreqAssign"))
seed("pulse-freq-assign-closed-and-odd-modes", run("IsPulseFreqAssign"), value("HWBLOCKTABLEENTRY3", integer(68)),
     value("PULSEFREQOUTPOPERATIONMODE1", integer(3)), run("IsPulseFreqAssign"),
     value("PULSEFREQOUTPOPERATIONMODE1", integer(-1)), run("IsPulseFreqAssign"))
seed("frame-alone", run("give_update_notice"), run("SetFloatValToZero"), run("give_update_notice", obj=NONE),
     run("SetFloatValToZero", obj=NEW))

# ---- requests ----

seed("variables-with-tables", request("physical_signaling_codes", "VarAttrs"),
     request("physical_signaling_code", "VarAttrs"), request("physical_signaling_code", "VarType", obj=NEW),
     request("device_status", "VarValidity"))
seed("commands-and-arrays", value("varIdx11", long(1646)), request("dynamic_variables", "ArrayAttrs"),
     request("read_member_of_array", "CmdAttrs"), request("read_pv_current_and_percent_range", "CmdAttrs"))
seed("menus-relations-collections", request("root_menu", "MenuAttrs"), request("offline_root_menu", "MenuAttrs"),
     request(kinds["relation"][0], "RefreshSpecifier"), request(kinds["collection"][0], "CollectionAttrs"),
     request("TrimmCurrOutp1", "MethodAttrs"), request("TrimmCurrOutp1", "MethodValidity"))
seed("objects-the-request-cannot-use", request("device_status", "VarValidity", obj=NONE),
     request("TrimmCurrOutp1", "MethodValidity", obj=3) + u16(0), request("root_menu", "MenuAttrs", obj=NONE),
     request("device_status", "VarAttrs", kind="variable", obj=3) + u16(len(variables)))
seed("near-miss-names", request("device_status", "VarAttrs", name_form=0) + u8(0),
     request("device_status", "VarAttrs", name_form=1), request("device_status", "VarAttrs", name_form=2) + u8(3),
     request("device_status", "VarAttrs", name_form=3) + u8(6), request("device_status", "UnitSpecifier", obj=NEW))
seed("edge-values", value("MEASVARMASSFLOW", special(0)), value("TOTSUM1", special(2)),
     value("HWBLOCKTABLEENTRY2", null), value("device_status", string("1E+400")),
     request("MEASVARMASSFLOW", "VarAttrs"), request("TOTSUM1", "VarAttrs"), request("device_status", "VarAttrs"))

out = root / "fuzz/corpus"
out.mkdir(exist_ok=True)
for name, data in seeds.items():
    (out / name).write_bytes(data)
print("%d seeds in %s" % (len(seeds), out))
