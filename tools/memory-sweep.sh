#!/usr/bin/env bash
# Plays one round through the real launcher again and again, each time with another allocation of the whole
# process failing: from the first to the last, every STEP-th. Each run must end in play or with status 1 and
# a line that says why, with the player's four files each the old one or a whole new one and no draft left.
# Crashes are listed by place, with their backtraces.
#
#   tools/memory-sweep.sh [--step N] [--from N] [--to N] [--onward] [--jobs N] [--keep DIR] [--build DIR]
#                         [--timeout SECONDS] [--report DIR]
#
# --onward fails every allocation from the chosen one on, as memory that has run out for good. A run takes a
# fraction of a second; --jobs (4 by default) runs that many at once; --keep keeps the runs that went wrong. The build
# is build/release unless --build names another. A run still going after --timeout seconds (10) is killed and
# counted as hung. --report lists again what the runs kept in DIR came to, without running any.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
step=100 from=1 to= onward=0 jobs=4 keep= timeout=10 report=0
while (($#)); do
    case $1 in
        --step) step=$2; shift 2 ;;
        --from) from=$2; shift 2 ;;
        --to) to=$2; shift 2 ;;
        --onward) onward=1; shift ;;
        --jobs) jobs=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        --timeout) timeout=$2; shift 2 ;;
        --report) keep=$2 report=1; shift 2 ;;
        *) sed -n '2,15p' "$0" >&2; exit 2 ;;
    esac
done
preload=$build/libfailing_malloc.so
[[ -x $build/ferrovane && -f $preload ]] || { echo "build the release preset first" >&2; exit 2; }

work=${keep:-$(mktemp -d)}
mkdir -p "$work/runs"
touch "$work/endings"
[[ -n $keep ]] || trap 'rm -rf "$work"' EXIT

# Into the training level from the menus, a few seconds of its trains, and the end of the game.
cat >"$work/round" <<'EOF'
wait 3
move 800 40
key mbtn_0
wait 1.5
move 800 40
key mbtn_0
wait 1.5
move 800 377
key mbtn_0
wait 1.5
wait 2
wait 8
labels
EOF

play() { # USER_FOLDER LOG [VARIABLE=VALUE...]
    local user=$1 log=$2
    shift 2
    timeout -s KILL "$timeout" env "$@" "$build/ferrovane" --data "$build/data" --user-dir "$user" --headless \
        --script "$work/round" >/dev/null 2>"$log"
}

if ((!report)); then
# The player's files as one whole round leaves them, and the number of allocations that it takes.
mkdir -p "$work/seed"
play "$work/seed" "$work/seed.log" || { echo "a whole round failed:" >&2; cat "$work/seed.log" >&2; exit 1; }
play "$work/seed" "$work/seed.log" "COUNT_ALLOCATIONS=$work/count" "LD_PRELOAD=$preload"
total=$(<"$work/count")
to=${to:-$total}
echo "a round makes $total allocations; failing allocation $from to $to, every $step$( ((onward)) && echo ', and every one after it')"

run_one() { # N
    local n=$1 dir=$work/runs/$1 status=0
    rm -rf "$dir" && mkdir -p "$dir" && cp -a "$work/seed" "$dir/user"
    local vars=("LD_PRELOAD=$preload" "FAIL_ALLOCATION=$n")
    ((onward)) && vars+=("FAIL_ONWARD=1")
    play "$dir/user" "$dir/log" "${vars[@]}" || status=$?
    local faults=()
    ((status != 137)) || faults+=("hung")
    ((status == 0 || status == 1 || status == 137)) || faults+=("status $status")
    ((status != 1)) || [[ $(tail -n 1 "$dir/log") == ferrovane:* ]] || faults+=("no last word")
    for file in "$work"/seed/*; do
        local name=${file##*/} now=$dir/user/${file##*/}
        [[ -e $now ]] || { faults+=("$name is gone"); continue; }
        cmp -s "$file" "$now" && continue
        # A new file is whole: it has the old one's size, or text that ends in a line end.
        if [[ $name == *_scores.dat ]]; then
            [[ $(stat -c %s "$now") == $(stat -c %s "$file") ]] || faults+=("$name is cut")
        elif [[ -n $(tail -c 1 "$now") && $(tail -c 2 "$now" | od -An -tx1 | tr -d ' ') != 0a00 ]]; then
            faults+=("$name is cut")
        fi
    done
    compgen -G "$dir/user/*.new" >/dev/null && faults+=("a draft is left")
    echo "$n $status ${faults[*]:-}" >"$dir/result"
    # How it ended, up to the detail of the fault: "ferrovane: E/TKV the game cannot go on".
    local ending="played through"
    ((status == 0)) || ending=$(tail -n 1 "$dir/log" | sed 's/; not saved: .*//' |
        awk '{ i = index($0, ": "); j = index(substr($0, i + 2), ": "); print j ? substr($0, 1, i + j) : $0 }')
    ((status <= 128)) || ending="signal $((status - 128))"
    echo "$ending" >>"$work/endings"
    if ((${#faults[@]} == 0)); then
        rm -rf "$dir"
    fi
}
export -f run_one play
export work build preload onward timeout

seq "$from" "$step" "$to" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
echo "$(seq "$from" "$step" "$to" | wc -l) runs"
fi

# What the runs came to.
echo "they ended:"
sort "$work/endings" | uniq -c | sort -rn
echo "$(find "$work/runs" -name result | wc -l) runs with a fault:"
find "$work/runs" -name result -exec cat {} + | sort -n | cut -d' ' -f2- | sort | uniq -c | sort -rn

# The listing goes on past a frame that cannot be looked up.
set +e +o pipefail

# Each crash by its innermost frame and the first frame of our own below it, with the backtrace of its first
# run. The signal's own frames are left out.
symbol() { # FILE(+OFFSET) or FILE(NAME+OFFSET)
    local file=${1%%(*} inside=${1#*(}
    inside=${inside%%)*}
    if [[ $inside == +* ]] && ! command -v gdb >/dev/null; then
        echo "${file##*/}$inside" # without gdb, the place is left as an offset
    elif [[ $inside == +* ]]; then
        gdb -batch -ex "info symbol ${inside#+}" "$file" 2>/dev/null | sed 's/ in section.*//' | c++filt |
            sed "s/^No symbol matches .*/${file##*/}$inside/"
    else
        echo "$inside" | c++filt
    fi
}
frames() { # LOG
    sed -n '/^crash: /,$p' "$1" | sed -n '/^crash: /!{/(.*)\[/p}' | sed '1,2d' |
        grep -v -e '(gsignal+' -e '(abort+' -e '^/lib/x86_64-linux-gnu/libc.so.6(+0x8a'
}
# Grouped by the raw frames first, so that each place is looked up once.
declare -A count=() first=()
for result in $(grep -l ' status 13[0-9]' "$work"/runs/*/result 2>/dev/null | sort -V); do
    log=${result%/result}/log
    innermost=$(frames "$log" | head -n 1)
    [[ -n $innermost ]] || continue
    ours=$(frames "$log" | grep -m 1 -e '/ferrovane(' -e '/libferrovane_game.so(' || true)
    key="${innermost%%\[*}|${ours%%\[*}"
    count[$key]=$((${count[$key]:-0} + 1))
    [[ -n ${first[$key]:-} ]] || first[$key]=$log
done
declare -A places=() shown=()
for key in "${!count[@]}"; do
    innermost=${key%%|*} ours=${key#*|}
    place="$(symbol "$innermost") in ${innermost%%(*}"
    [[ -z $ours ]] || place+=", from $(symbol "$ours")"
    place=${place//\/lib\/x86_64-linux-gnu\//}
    place=${place//$build\//}
    places[$place]=$((${places[$place]:-0} + ${count[$key]}))
    [[ -z ${shown[$place]:-} ]] || continue
    shown[$place]=1
    log=${first[$key]}
    echo
    echo "crash in $place, first at allocation $(basename "$(dirname "$log")"):"
    frames "$log" | head -n 24 | while read -r line; do
        echo "    $(symbol "$line") (${line%%(*})"
    done
    grep -v -e '^crash' -e '^/' "$log" | tail -n 3 | sed 's/^/    log: /'
done
echo
for place in "${!places[@]}"; do echo "${places[$place]} runs crashed in $place"; done | sort -rn
echo "runs with a fault are in $work/runs"
