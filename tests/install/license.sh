#!/usr/bin/env bash
# The licence as a distribution reads it: LICENSE at the top of the source is the Apache
# License 2.0, the installed Debian copyright file is machine-readable and gives Apache-2.0 for
# the whole and CC0-1.0 for the AppStream metadata, and the metainfo says the same.
#   license.sh ROOT SOURCE    (ROOT: the installed tree's /usr)
set -euo pipefail
root=${1:?usage: license.sh ROOT SOURCE}
source=${2:?usage: license.sh ROOT SOURCE}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmp -s "$source/LICENSE" /usr/share/common-licenses/Apache-2.0 ||
    fail "LICENSE is not the text of the Apache License 2.0"

copyright=$root/share/doc/tabwright/copyright
if [[ -f $copyright ]]; then
    grep -qx '# SPDX-License-Identifier: Apache-2.0' "$copyright" || fail "copyright has no SPDX header"
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
        fail "copyright is not in the machine-readable format"
    # The paragraph for all files, then one stand-alone paragraph for each licence named.
    whole=$(awk '/^Files: \*$/ { found = 1 } found && /^$/ { exit } found' "$copyright")
    grep -qx 'License: Apache-2.0' <<<"$whole" || fail "copyright does not license all files under Apache-2.0"
    while read -r name; do
        [[ $(grep -cx "License: $name" "$copyright") -ge 2 ]] &&
            grep -A1 -x "License: $name" "$copyright" | grep -q '^ ' ||
            fail "copyright gives no text for the licence $name"
    done < <(sed -n 's/^License: //p' "$copyright" | sort -u)
    grep -qF '/usr/share/common-licenses/Apache-2.0' "$copyright" ||
        fail "copyright does not point to the licence's full text"
    grep -q 'All rights reserved\|No licence' "$copyright" && fail "copyright still reserves all rights"
else
    fail "no share/doc/tabwright/copyright"
fi

metainfo_files=("$root"/share/metainfo/*.xml)
metainfo=${metainfo_files[0]}
if [[ -f $metainfo ]]; then
    grep -qF '<project_license>Apache-2.0</project_license>' "$metainfo" ||
        fail "metainfo does not name Apache-2.0 as the project's licence"
    grep -qF '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
        fail "metainfo's own licence is not CC0-1.0"
    grep -qF '<!-- SPDX-License-Identifier: CC0-1.0 -->' "$metainfo" || fail "metainfo has no SPDX header"
else
    fail "no metainfo"
fi

if ((failures > 0)); then
    echo "$failures licence check(s) failed" >&2
    exit 1
fi
echo "licensed under the Apache License 2.0"
