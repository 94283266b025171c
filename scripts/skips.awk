# awk -f skips.awk JUNIT LOG, on ctest's JUnit report and its log
# (scripts/test runs it with LC_ALL=C): each skipped test with its reason, a
# line each, then the totals, as ctest counts the tests. How each ended comes
# from the report (the log writes a test skipped by its exit status as
# passed), the reason from the log: the lines between GoogleTest's
# "FILE:LINE: Skipped" and "[  SKIPPED ] NAME" of the test's own NAME (its
# output may quote another test's run).

# The text of an XML attribute value: each escape read once, left to right,
# so that "&amp;lt;" is "&lt;". One that is none stays as it is.
function unescaped(s,    out, at, end, e, c) {
  out = ""
  while ((at = index(s, "&")) > 0) {
    end = index(substr(s, at), ";")
    e = end > 2 ? substr(s, at + 1, end - 2) : ""
    c = e == "quot" ? "\"" : e == "apos" ? "'" : e == "lt" ? "<" : e == "gt" ? ">" : e == "amp" ? "&" : character(e)
    if (c == "") {
      out = out substr(s, 1, at)
      s = substr(s, at + 1)
    } else {
      out = out substr(s, 1, at - 1) c
      s = substr(s, at + end)
    }
  }
  return out s
}

# The UTF-8 bytes of a numeric character reference's "#NN" or "#xNN"; "" for
# anything else.
function character(e,    n, i, digit) {
  n = 0
  if (e ~ /^#[0-9]+$/) {
    n = substr(e, 2) + 0
  } else if (e ~ /^#x[0-9A-Fa-f]+$/) {
    for (i = 3; i <= length(e); i++) {
      digit = index("0123456789abcdef", tolower(substr(e, i, 1))) - 1
      n = n * 16 + digit
    }
  }
  if (n < 1 || n > 1114111) return ""
  if (n < 128) return sprintf("%c", n)
  if (n < 2048) return sprintf("%c%c", 192 + int(n / 64), 128 + n % 64)
  if (n < 65536) return sprintf("%c%c%c", 224 + int(n / 4096), 128 + int(n / 64) % 64, 128 + n % 64)
  return sprintf("%c%c%c%c", 240 + int(n / 262144), 128 + int(n / 4096) % 64, 128 + int(n / 64) % 64, 128 + n % 64)
}

FILENAME == ARGV[1] {
  if (index($0, "\t<testcase name=\"") == 1) {
    name = substr($0, 18)
    name = unescaped(substr(name, 1, index(name, "\"") - 1))
    ended[++total] = index($0, " status=\"run\"") ? "passed" : index($0, " status=\"disabled\"") ? "skipped" : "failed"
    notrun = index($0, " status=\"notrun\"") > 0
    verdict[name] = ended[total]
  } else if (notrun && index($0, "\t\t<skipped message=\"SKIP_") == 1) {
    ended[total] = verdict[name] = "skipped"
  }
  next
}
/^[0-9]+\/[0-9]+ Testing: / {
  name = $0
  sub(/^[0-9]+\/[0-9]+ Testing: /, "", name)
  order[++n] = name
  own = ""
  reading = 0
  next
}
/^Command: / {
  if (match($0, /"--gtest_filter=[^"]*"/)) own = "[  SKIPPED ] " substr($0, RSTART + 16, RLENGTH - 17)
  next
}
/^.+:[0-9]+: Skipped$/ { reading = 1; why = ""; next }
reading && index($0, "[  SKIPPED ] ") == 1 {
  reading = 0
  if (own != "" && ($0 == own || index($0, own " (") == 1) && !(name in reason)) reason[name] = why
  next
}
reading && $0 != "" { why = why == "" ? $0 : why (why ~ /:$/ ? " " : "; ") $0 }
END {
  for (i = 1; i <= n; i++) {
    name = order[i]
    if (verdict[name] != "skipped") continue
    if (!listed++) print "Skipped, each with its reason:"
    why = reason[name]
    sub(/  # GetParam\(\) = .*$/, "", name)
    print "  " name ": " (why == "" ? "(no reason given)" : why)
  }
  for (i = 1; i <= total; i++) count[ended[i]]++
  printf "%d tests: %d passed, %d skipped, %d failed\n", total, count["passed"], count["skipped"], count["failed"]
}
