#!/usr/bin/env bash
# The shell completions of data/completion, each run once in its shell
# against the built zorvik-convert (on PATH, as the completions call it by
# the name typed): bash through `complete -p` and calls of its function,
# fish through `complete -C`, zsh through a real interactive zsh on a
# pseudo-terminal (zpty) pressing Tab. zsh and fish are tried where
# installed (scripts/deps installs both).
# Usage: check_completion.sh <completion folder> <folder of zorvik-convert>
set -euo pipefail
completion=$1
export PATH=$2:$PATH LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- bash: registered, and each word completed to what it must give (the
# replies one a line, as bash would insert them).
bash_replies() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=(zorvik-convert "$@"); COMP_CWORD=$#; COMPREPLY=()
    _zorvik_convert; printf "%s\n" "${COMPREPLY[@]}"' bash "$completion/zorvik-convert.bash" "$@"
}
registered=$(bash --norc --noprofile -c 'source "$1"; complete -p zorvik-convert' bash \
  "$completion/zorvik-convert.bash")
[ "$registered" = "complete -F _zorvik_convert zorvik-convert" ] ||
  fail "bash: complete -p gives '$registered'"
expect_bash() { # <reply expected> <words...>
  local want=$1; shift
  # The replies taken whole first: `grep -q` stops reading at its match, and
  # under pipefail the writer's broken pipe would fail a check that passed.
  local got
  got=$(bash_replies "$@")
  grep -qxF -- "$want" <<<"$got" || fail "bash: '$*' does not offer '$want'"
}
expect_bash 'Length' --list ''
expect_bash 'Pressure\ \&\ Stress' --list = Pre  # "--list=Pre" as bash splits it
expect_bash '--list=Pressure\ \&\ Stress' --list=Pre
expect_bash '--factor' --fac
expect_bash '--digits=' --dig
expect_bash 'light\ year' 1 light
expect_bash 'light year' 1 '"light'             # within the quote begun
expect_bash 'mile\ \(U.S.\ statute\)' 1 foot 'mile\ (U'
expect_bash 'psi\ \(pound\ force\ /\ inch\ \^\ 2\)' --factor psi
[ -z "$(bash_replies '')" ] || fail "bash: a VALUE is completed with names"
[ -z "$(bash_replies -d '')" ] || fail "bash: -d's count is completed with names"
echo "bash: completion registered and answering"

# --- fish
if command -v fish >/dev/null; then
  fish_replies() {
    HOME=$(mktemp -d) fish --no-config -c 'source $argv[1]; complete -C $argv[2]' \
      "$completion/zorvik-convert.fish" "$1" | cut -f1
  }
  expect_fish() { # <reply expected> <command line>
    local got
    got=$(fish_replies "$2")
    grep -qxF -- "$1" <<<"$got" || fail "fish: '$2' does not offer '$1'"
  }
  expect_fish 'Pressure & Stress' 'zorvik-convert --list Pre'
  expect_fish '--list=Pressure & Stress' 'zorvik-convert --list=Pre'
  expect_fish 'mile (U.S. statute)' 'zorvik-convert 1 foot "mile (U'
  expect_fish '--decimals' 'zorvik-convert --deci'
  expect_fish '--factor' 'zorvik-convert --fac'
  echo "fish: completion answering"
else
  echo "fish: not installed, not tried"
fi

# --- zsh: Tab at a real prompt; each line's completed text must appear on
# the terminal (zpty -r waits for it; the deadline below only stops a hang).
if command -v zsh >/dev/null; then
  timeout 60 zsh -f -c '
    zmodload zsh/zpty
    zpty z zsh -f -i
    zpty -w z "PS1=; fpath=(${(q)1} \$fpath); autoload -U compinit; compinit -u -D; setopt nobeep"
    shift
    while (( $# )); do
      typed=$1 want=$2; shift 2
      zpty -w -n z $'"'"'\C-u'"'"'"$typed"$'"'"'\t'"'"'
      zpty -r z seen "*${(b)want}*" || { print -r -- "zsh: $typed did not complete"; exit 1 }
    done
    zpty -d z' zsh "$completion" \
    'zorvik-convert --list Pre' 'zorvik-convert --list Pressure\ \&\ Stress' \
    'zorvik-convert --list=Pre' 'zorvik-convert --list=Pressure\ \&\ Stress' \
    'zorvik-convert 1 foot mile\ \(U' 'zorvik-convert 1 foot mile\ \(U.S.\ statute\)' \
    'zorvik-convert --fac' 'zorvik-convert --factor' ||
    fail "zsh: completion did not answer"
  echo "zsh: completion answering"
else
  echo "zsh: not installed, not tried"
fi
