#!/usr/bin/env bash
# Drives the bash completion of kestrova-coverage as bash would on Tab, and
# checks it against the program's own --help and its answers.
# Usage: completion-test.sh COMPLETION_FILE PROGRAM
set -uo pipefail
completion_file=$1
program=$2
# shellcheck source=tests/packaging/test-support.sh
source "${BASH_SOURCE[0]%/*}/test-support.sh"

bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -r "$bash_completion" ]; then
  skip "bash-completion is not installed ($bash_completion is missing; scripts/install-deps installs it)"
fi
# bash_completion reads unset variables and returns non-zero on purpose.
set +u
# shellcheck disable=SC1090 # named on the command line
source "$bash_completion"
# shellcheck disable=SC1090
source "$completion_file"

# The words offered for LINE, the text before the cursor (which is at its end),
# sorted one per line. The line is split as bash splits it: at blanks and
# around "=", which is in COMP_WORDBREAKS.
complete_line() {
  local line=$1
  local spaced=${line//=/ = }
  read -r -a COMP_WORDS <<<"$spaced"
  [[ $line == *' ' || $line == *= ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _kestrova_coverage kestrova-coverage "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

make_scratch_folder
cd "$scratch" || exit 1
mkdir -p cache/N36W119 terrain
touch club.json notes.txt stations.csv cache/N36W119.hgt

# What --help names, and the choices of each option that has them.
help_options=$(options_in_help "$program")
words() { printf '%s\n' "$@" | sort; }

cases=(
  # line | expected words, blank-separated
  "kestrova-coverage --mo|--model --mount-height-m"
  "kestrova-coverage --raster|--raster --raster-kmz"
  "kestrova-coverage --model |cb-los itm groundwave"
  "kestrova-coverage --ground f|freshWater"
  "kestrova-coverage --climate=maritime|maritimeSubtropical maritimeTemperateOverLand maritimeTemperateOverSea"
  "kestrova-coverage --units |imperial metric"
  "kestrova-coverage --channel 4|4 40"
  "kestrova-coverage --band-plan |au cept de80 pl uk us"
  "kestrova-coverage --band-plan de80 --channel 8|8 80"
  "kestrova-coverage --band-plan=uk --channel CEPT4|CEPT4 CEPT40"
  "kestrova-coverage --band-plan uk --channel UK3|UK3 UK30 UK31 UK32 UK33 UK34 UK35 UK36 UK37 UK38 UK39"
  "kestrova-coverage --power-w |"
  "kestrova-coverage --profile |cache club.json terrain"
  "kestrova-coverage --cache-dir |cache terrain"
  "kestrova-coverage --terrain-dir=c|cache"
  "kestrova-coverage --relief n|notes.txt"
  "kestrova-coverage --batch |- cache stations.csv terrain"
  "kestrova-coverage --batch stations.csv --out atlas --geojson --k|--kml"
  "kestrova-coverage --quiet n|"
)
for c in "${cases[@]}"; do
  line=${c%%|*}
  read -r -a expected <<<"${c#*|}"
  check_equal "completing \"$line\"" "$(words "${expected[@]}")" "$(complete_line "$line")"
done

# Every option --help prints is offered, and nothing else.
check_equal "the options offered are those of --help" "$help_options" "$(complete_line 'kestrova-coverage --')"

# Every choice offered is one the program accepts. The latitude out of range
# makes it refuse the station after reading the whole command line, so it runs
# nothing; a choice it does not know it refuses with "unknown" instead.
for option in --category --antenna --gain-basis --power-mode --rx-polarization --units --model --ground \
  --climate --channel --band-plan; do
  for value in $(complete_line "kestrova-coverage $option "); do
    answer=$("$program" "$option" "$value" --lat 999 2>&1)
    case $answer in
      *unknown* | *needs* | *" from "*" to "*) fail "$option $value offered but refused: $answer" ;;
    esac
  done
done
# The channels offered after a band plan are that plan's.
for plan in $(complete_line "kestrova-coverage --band-plan "); do
  for value in $(complete_line "kestrova-coverage --band-plan $plan --channel "); do
    answer=$("$program" --band-plan "$plan" --channel "$value" --lat 999 2>&1)
    case $answer in
      *unknown* | *needs*) fail "--band-plan $plan --channel $value offered but refused: $answer" ;;
    esac
  done
done

finish
