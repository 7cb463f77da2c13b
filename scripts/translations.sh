#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The translations in po/: the message template made from the sources, and the catalogues checked against it.
# Usage: scripts/translations.sh pot FILE   writes the template of the sources' messages to FILE
#        scripts/translations.sh update     refreshes po/kinnoli.pot and merges it into every po/LANG.po
#        scripts/translations.sh check      fails when a language of po/LINGUAS has no catalogue, or its
#                                           catalogue lacks a message of the sources, leaves one untranslated
#                                           or fuzzy, or is not merged with the template
# The sources with messages are listed in po/POTFILES; the desktop entry and the metainfo are read too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() {
  echo "usage: scripts/translations.sh pot FILE | update | check" >&2
  exit 2
}

# The template of every message in the sources, the desktop entry and the metainfo, written to $1.
make_pot() {
  local out=$1 work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  local sources=()
  while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    sources+=("$line")
  done <po/POTFILES
  xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=N_ --add-comments=TRANSLATORS: \
    --package-name=kinnoli --msgid-bugs-address=https://kinnoli.app/ --add-location=file \
    -o "$work/code.pot" "${sources[@]}"
  xgettext --from-code=UTF-8 --language=Desktop --add-location=file -o "$work/desktop.pot" assets/kinnoli.desktop.in
  # The metainfo's rules are found by its file name, which the configured template does not have yet.
  mkdir -p "$work/assets"
  cp assets/kinnoli.metainfo.xml.in "$work/assets/kinnoli.metainfo.xml"
  (cd "$work" && xgettext --from-code=UTF-8 --add-location=file -o metainfo.pot assets/kinnoli.metainfo.xml)
  msgcat --use-first -o "$work/all.pot" "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot"
  # The header names the project; the creation date is left out so an unchanged source gives the same file.
  sed -e '1,4c\
# SPDX-License-Identifier: GPL-3.0-or-later\
# The messages of Kinnoli: the words on screen, the desktop entry and the metainfo.\
# Copy it to po/LANG.po (msginit), add LANG to po/LINGUAS, translate, and run scripts/translations.sh check.' \
    -e '/^"POT-Creation-Date: /d' -e 's/charset=CHARSET/charset=UTF-8/' "$work/all.pot" >"$out"
}

languages() {
  sed -e 's/#.*//' po/LINGUAS | tr -s ' \t' '\n\n' | sed '/^$/d'
}

case "${1-}" in
  pot)
    [[ $# -eq 2 ]] || usage
    make_pot "$2"
    ;;
  update)
    [[ $# -eq 1 ]] || usage
    make_pot po/kinnoli.pot
    for lang in $(languages); do
      msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$lang.po" po/kinnoli.pot
    done
    ;;
  check)
    [[ $# -eq 1 ]] || usage
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    make_pot "$work/fresh.pot"
    failed=0
    # The template in po/ is what translators start from: it must hold the sources' messages, no more.
    if ! msgcmp --use-untranslated po/kinnoli.pot "$work/fresh.pot" >/dev/null 2>&1 ||
      ! msgcmp --use-untranslated "$work/fresh.pot" po/kinnoli.pot >/dev/null 2>&1; then
      echo "po/kinnoli.pot is not the sources' template: run scripts/translations.sh update" >&2
      failed=1
    fi
    for lang in $(languages); do
      po="po/$lang.po"
      if [[ ! -f "$po" ]]; then
        echo "$po: missing (po/LINGUAS names $lang)" >&2
        failed=1
        continue
      fi
      if ! msgfmt --check --output-file=/dev/null "$po"; then
        failed=1
        continue
      fi
      # Every message of the sources, translated and not fuzzy (msgcmp names each one that is not).
      if ! msgcmp "$po" "$work/fresh.pot"; then
        echo "$po: a message of the sources is missing, untranslated or fuzzy" >&2
        failed=1
      fi
      # A message the sources no longer have means the catalogue was not merged.
      if ! msgcmp --use-untranslated --use-fuzzy "$work/fresh.pot" "$po" >/dev/null 2>&1; then
        echo "$po: holds messages the sources no longer have: run scripts/translations.sh update" >&2
        failed=1
      fi
    done
    exit "$failed"
    ;;
  *) usage ;;
esac
