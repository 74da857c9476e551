# Sourced by the printing tests: a print system of the test's own, never the machine's. A cupsd
# with its own configuration, spool and socket under WORK/cups, a PDF printer (cups-pdf) its
# default, and CUPS_SERVER and CUPS_SERVERROOT pointing every client at it. cups-pdf itself
# reads only its system configuration (/etc/cups/cups-pdf.conf) and writes each job into
# its "Out" folder, by default the job owner's home: print_folder gives it. stop_private_cups
# ends the cupsd and removes what the jobs left there (and the folder, when they made it).
# Exits 77 (skipped) without root, cupsd or cups-pdf.

require_private_cups() {
  [ "$(id -u)" = 0 ] || { echo "SKIPPED: a private cupsd with cups-pdf needs root"; exit 77; }
  for tool in /usr/sbin/cupsd lpadmin pdftoppm pdfinfo; do
    command -v "$tool" >/dev/null ||
      { echo "SKIPPED: $tool is not installed (Debian: cups, poppler-utils)"; exit 77; }
  done
  [ -x /usr/lib/cups/backend/cups-pdf ] && [ -f /etc/cups/cups-pdf.conf ] ||
    { echo "SKIPPED: cups-pdf is not installed (Debian: printer-driver-cups-pdf)"; exit 77; }
}

# cups-pdf's folder for the user running the test, from its configuration's Out line.
print_folder() {
  local user home out
  user=$(id -un)
  home=$(getent passwd "$user" | cut -d: -f6)
  out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -n 1)
  out=${out:-\$\{HOME\}/PDF}
  out=${out//\$\{HOME\}/$home}
  echo "${out//\$\{USER\}/$user}"
}

start_private_cups() {
  local dir=$work/cups
  mkdir -p "$dir"/{root,spool,cache,state,log,run}
  chmod 755 "$work" "$dir" "$dir"/*
  chown lp "$dir/spool" "$dir/cache" 2>/dev/null
  cat >"$dir/root/cupsd.conf" <<CONF
Listen $dir/run/cups.sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/root/cups-files.conf" <<CONF
ServerRoot $dir/root
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF
  export CUPS_SERVER=$dir/run/cups.sock CUPS_SERVERROOT=$dir/root
  # Nothing of the user's own print settings (~/.cups) comes in.
  export HOME=$work/home
  mkdir -p "$HOME"
  printed=$(print_folder)
  [ -d "$printed" ] && printed_existed=1 || printed_existed=0
  before_printing=$work/before-printing
  touch "$before_printing"
  /usr/sbin/cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
  lpstat -r >/dev/null 2>&1 || fail "the private cupsd did not start: $(cat "$dir/log/"*)"
  lpadmin -p QuortelPDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null &&
    lpadmin -d QuortelPDF || fail "cannot add the PDF printer"
}

# The PDFs the jobs wrote so far, oldest first.
printed_pdfs() {
  [ -d "$printed" ] || return 0
  find "$printed" -maxdepth 1 -name '*.pdf' -newer "$before_printing" -printf '%T@ %p\n' |
    sort -n | cut -d' ' -f2-
}

# Waits up to 60 s for the COUNTth PDF.
await_printed() {
  for _ in $(seq 600); do
    [ "$(printed_pdfs | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "no PDF number $1 in $printed: $(tail -n 5 "$work/cups/log/error_log" 2>/dev/null)"
}

stop_private_cups() {
  [ -n "${cupsd_pid:-}" ] || return 0
  kill "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  cupsd_pid=
  printed_pdfs | while read -r pdf; do rm -f "$pdf"; done
  [ "$printed_existed" = 0 ] && rmdir "$printed" 2>/dev/null
  return 0
}
