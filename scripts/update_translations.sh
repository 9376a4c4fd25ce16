#!/usr/bin/env bash
# Collects the texts to translate from the code into translations/kelvash_en.ts
# (Debian: qt6-l10n-tools). New texts come in unfinished: give each its
# English text (Qt Linguist, or by hand in the file) before the build will
# pass. Texts no longer in the code are dropped.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
"$lupdate" -no-obsolete -locations none -source-language ja_JP -target-language en_US \
    -I . -tr-function-alias translate+=Translate,QT_TRANSLATE_NOOP+=TEXT_NOOP \
    app gui views settings platform core digest cli -ts translations/kelvash_en.ts
