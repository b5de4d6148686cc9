#!/bin/sh
# The sample game installer: registers the directory it is started in (setup's directory, where the
# games' data lie) as Plinkaroo's install directory in the per-user hive that setup reads.
set -eu
key='Software\Kez\Plinkaroo'
case "${XDG_CONFIG_HOME:-}" in
  /*) hive_dir="$XDG_CONFIG_HOME/plinkaroo" ;;
  *) hive_dir="$HOME/.config/plinkaroo" ;;
esac
hive="$hive_dir/hkcu.ini"
tmp="$hive.$$"
mkdir -p "$hive_dir"
{
  # Every other key as it was.
  if [ -f "$hive" ]; then
    KEY="[$key]" awk '
      function trim(s) { gsub(/^[ \t]+|[ \t\r]+$/, "", s); return s }
      /^[ \t]*\[/ { skip = tolower(trim($0)) == tolower(ENVIRON["KEY"]) }
      !skip' "$hive"
  fi
  printf '[%s]\nInstallDir="%s"\n' "$key" "$(pwd)"
} >"$tmp"
mv "$tmp" "$hive"
echo "Plinkaroo is installed in $(pwd)"
