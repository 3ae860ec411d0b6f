# Turns one of the Markdown documents into plain text for the Windows zip, where
# Notepad shows it: headings underlined, emphasis and code marks dropped, a link to
# another document named as the file in Tessarine's source.
#   awk -f plain-text.awk docs/security.md > SECURITY.txt
function underline(text, mark,    line) {
  line = text
  gsub(/./, mark, line)
  return text "\n" line
}
{
  gsub(/\*\*/, "")
  gsub(/`/, "")
  while (match($0, /\[[^]]*\]\([^)]*\)/)) {
    link = substr($0, RSTART, RLENGTH)
    text = link
    sub(/\].*/, "", text)
    sub(/^\[/, "", text)
    target = link
    sub(/^[^(]*\(/, "", target)
    sub(/\)$/, "", target)
    if (target !~ /^[a-z]+:/) target = "docs/" target " in Tessarine's source"
    $0 = substr($0, 1, RSTART - 1) text " (" target ")" substr($0, RSTART + RLENGTH)
  }
  if (sub(/^# /, "")) $0 = underline($0, "=")
  else if (sub(/^## /, "")) $0 = "\n" underline($0, "-")
  else if (sub(/^### /, "")) $0 = "\n" underline($0, "~")
  print
}
