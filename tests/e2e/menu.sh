# Shared steps of the menu end-to-end tests: the shipped splash leads to the
# main menu; screenshots find the main and pause menus' highlight by its
# colour, which no other sprite uses. On the 1920 x 1080 screen a 32 x 18
# view gives 60 pixels a unit.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

HIGHLIGHT=150,40,220

# The game from its splash to the main menu, its window (WINDOW) focused.
start_at_main_menu() {
    make_scratch
    start_xvfb
    start_game
    WINDOW=$(wait_for_window 30)
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
    wait_for_destroyed Logo 15 || fail "the splash did not give way to the main menu within 15 s"
    sleep 1.5
}

# Waits up to $2 seconds for HiJson, which every level load writes with the
# tree of the level it destroys, to hold the quoted name $1 (a component
# type of that level). Returns 1 on time-out.
wait_for_destroyed() {
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        grep -q "\"$1\"" "$SCRATCH/HiJson" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}

# Holds the X key named $1 for $2 seconds (≥ 0.15: a frame's poll sees it).
# From a cursor at x.5 a hold of k × 0.2 s moves k items.
hold_key() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
    sleep 0.3
}

# A screenshot into $SCRATCH/$1.png.
shot() {
    import -window root "$SCRATCH/$1.png" || fail "no screenshot"
}

# Prints the number of highlight-coloured pixels of screenshot $1 and the
# mean row they lie on ("0 -1" when there are none).
highlight_rows() {
    convert "$SCRATCH/$1.png" -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
pixels = parts[4]
want = bytes(int(v) for v in sys.argv[1].split(","))
count = total = 0
for y in range(height):
    row = pixels[y * width * 3:(y + 1) * width * 3]
    n = sum(1 for x in range(0, len(row), 3) if row[x:x + 3] == want)
    count += n
    total += n * y
print(count, total // count if count else -1)
' "$HIGHLIGHT"
}

# Fails with $3 unless screenshot $1 shows the highlight, centred on row $2
# (within 12 pixels).
expect_highlight_at() {
    local count row
    read -r count row < <(highlight_rows "$1")
    [ "$count" -gt 5000 ] && [ $((row - $2)) -le 12 ] && [ $(($2 - row)) -le 12 ] ||
        fail "$3: $count highlight pixels around row $row, expected row $2"
}

# Fails with $2 if screenshot $1 shows the highlight.
expect_no_highlight() {
    local count row
    read -r count row < <(highlight_rows "$1")
    [ "$count" -eq 0 ] || fail "$2: $count highlight pixels around row $row"
}

# The colour of pixel $2 ("x,y") of screenshot $1, as "r,g,b".
pixel() {
    convert "$SCRATCH/$1.png" -format "%[fx:int(255*p{$2}.r)],%[fx:int(255*p{$2}.g)],%[fx:int(255*p{$2}.b)]" info:
}

# True when colours $1 and $2 ("r,g,b") are within 12 of each other.
near() {
    python3 - "$1" "$2" <<'PY'
import sys
a, b = ([int(v) for v in s.split(",")] for s in sys.argv[1:3])
sys.exit(0 if all(abs(x - y) <= 12 for x, y in zip(a, b)) else 1)
PY
}
