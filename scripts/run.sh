#!/usr/bin/env bash
# Installs what is missing, builds, starts the per-user MariaDB server and the application in
# its program directory (~/.local/share/vemsor/program), where it keeps its local store.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib/build.sh"

bash "$top/scripts/setup.sh"
vem_build "$top"
bash "$top/scripts/local-db.sh" start

program_dir=$HOME/.local/share/vemsor/program
mkdir -p "$program_dir"
# The user's guide that "Segítség" opens.
cp "${VEMSOR_BUILD_DIR:-$top/build}/resources/help/Leírás.pdf" "$program_dir/"
cat <<INFO
Log in with:
  Szerver:         127.0.0.1
  Port:            ${VEMSOR_LOCAL_DB_PORT:-33306}
  Adatbázis:       vemsor
  Felhasználó név: vemsor
  Jelszó:          $(bash "$top/scripts/local-db.sh" password)
INFO
cd "$program_dir"
exec "${VEMSOR_BUILD_DIR:-$top/build}/app/vemsor"
