#!/usr/bin/env bash
# Makes every clip under assets/Audio: effects and music synthesised with sox, voice lines spoken
# with espeak-ng. Repeatable: the same tools give the same files (sox -R fixes its noise seeds).
# Usage: tools/sound/make_sounds.sh [output directory, default assets/Audio]
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-assets/Audio}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

RATE=44100
SOX=(sox -R -V1)

# ---- building blocks -----------------------------------------------------------------------------

# note FILE SECONDS WAVE FREQ [GAIN_DB] [DECAY]: one note with a soft attack and a decay.
note() {
  local file="$1" len="$2" wave="$3" freq="$4" gain="${5:--6}" decay="${6:-$2}"
  "${SOX[@]}" -r $RATE -c 1 -b 16 -n "$file" synth "$len" "$wave" "$freq" \
    fade q 0.005 "$len" "$decay" gain "$gain"
}

# seq FILE IN...: plays the inputs one after another.
seq_() { local file="$1"; shift; "${SOX[@]}" "$@" "$file"; }

# mix FILE IN...: plays the inputs together.
mix() { local file="$1"; shift; "${SOX[@]}" -m "$@" "$file"; }

# ogg NAME IN [EFFECTS...]: the finished clip, peak-normalised, as OGG Vorbis.
ogg() {
  local name="$1" in="$2"; shift 2
  "${SOX[@]}" "$in" -r $RATE -c 1 -C 4 "$out/$name.ogg" "$@"
}

# Equal-tempered frequency of a MIDI note number.
hz() { awk -v n="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ ((n - 69) / 12) }'; }

# ---- effects -------------------------------------------------------------------------------------

# A card sliding off the deck: a short band of pink noise, swelling then fading.
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/deal.wav" synth 0.16 pinknoise \
  sinc 1800-7000 fade q 0.04 0.16 0.1 gain -10
ogg Deal "$work/deal.wav" norm -6

# A card laid on the table: a bright tick over a soft low knock.
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/snap_tick.wav" synth 0.05 whitenoise highpass 2500 fade q 0.001 0.05 0.045
note "$work/snap_knock.wav" 0.09 sine 170 -4 0.085
mix "$work/snap.wav" "$work/snap_tick.wav" "$work/snap_knock.wav"
ogg CardPlay "$work/snap.wav" norm -5

# Time is up: two soft, low buzzes.
"${SOX[@]}" -r $RATE -c 2 -b 16 -n "$work/buzz1.wav" synth 0.22 square 196 square 207.6 remix 1,2 \
  lowpass 900 fade q 0.01 0.22 0.06
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/gap.wav" trim 0 0.08
seq_ "$work/buzz.wav" "$work/buzz1.wav" "$work/gap.wav" "$work/buzz1.wav"
ogg TimeOut "$work/buzz.wav" norm -7

# Cheers: a crowd-like swell of filtered noise with a flutter of claps.
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/crowd.wav" synth 1.8 pinknoise sinc 400-3500 \
  tremolo 9 35 fade q 0.3 1.8 0.9 gain -12
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/claps.wav" synth 1.8 whitenoise sinc 1200-6000 \
  tremolo 13 90 fade q 0.2 1.8 1.0 gain -20
mix "$work/cheers.wav" "$work/crowd.wav" "$work/claps.wav"
ogg Cheers "$work/cheers.wav" norm -6

# Winning jingle: a rising major arpeggio, the last note held.
n=0; for m in 72 76 79; do note "$work/win$n.wav" 0.12 triangle "$(hz $m)" -6 0.1; n=$((n+1)); done
note "$work/win_top.wav" 0.6 triangle "$(hz 84)" -6 0.55
note "$work/win_pad.wav" 0.96 sine "$(hz 60)" -14 0.6
seq_ "$work/win_line.wav" "$work/win0.wav" "$work/win1.wav" "$work/win2.wav" "$work/win_top.wav"
mix "$work/win.wav" "$work/win_line.wav" "$work/win_pad.wav"
ogg GameWin "$work/win.wav" norm -4

# Losing: four slow tones sliding down by semitones.
n=0; for m in 67 66 65 64; do note "$work/lose$n.wav" 0.3 triangle "$(hz $m)" -6 0.25; n=$((n+1)); done
seq_ "$work/lose.wav" "$work/lose0.wav" "$work/lose1.wav" "$work/lose2.wav" "$work/lose3.wav"
ogg GameLose "$work/lose.wav" lowpass 2500 norm -5

# A chat bubble: a quick upward sine sweep.
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/pop.wav" synth 0.07 sine 300-1300 fade q 0.002 0.07 0.05
ogg BubblePop "$work/pop.wav" norm -5

# A message: a two-note chime.
note "$work/chime1.wav" 0.16 sine "$(hz 88)" -6 0.15
note "$work/chime2.wav" 0.4 sine "$(hz 95)" -6 0.38
seq_ "$work/chime.wav" "$work/chime1.wav" "$work/chime2.wav"
ogg Message "$work/chime.wav" norm -6

# An item dropping into the inventory: a falling sweep ending on a soft knock.
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/fall.wav" synth 0.2 sine 900-260 fade q 0.005 0.2 0.05 gain -6
note "$work/thud.wav" 0.15 sine 110 -3 0.14
seq_ "$work/drop.wav" "$work/fall.wav" "$work/thud.wav"
ogg ItemDrop "$work/drop.wav" norm -5

# Panels sliding in and out: a whoosh that swells (in) or fades (out), over a faint sweep.
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/whoosh.wav" synth 0.3 pinknoise sinc 500-4000 gain -10
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/sweep_up.wav" synth 0.3 sine 350-900 gain -22
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/sweep_down.wav" synth 0.3 sine 900-350 gain -22
mix "$work/in.wav" "$work/whoosh.wav" "$work/sweep_up.wav"
mix "$work/outw.wav" "$work/whoosh.wav" "$work/sweep_down.wav"
ogg SlideIn "$work/in.wav" fade q 0.22 0.3 0.06 norm -7
ogg SlideOut "$work/outw.wav" fade q 0.04 0.3 0.24 norm -7

# A button: a short, rounded click.
note "$work/click_tone.wav" 0.035 sine 1200 -6 0.03
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/click_noise.wav" synth 0.012 whitenoise highpass 3000 fade q 0.001 0.012 0.01 gain -18
mix "$work/click.wav" "$work/click_tone.wav" "$work/click_noise.wav"
ogg Button "$work/click.wav" norm -6

# The last seconds of a turn: a soft, high wooden tick, quiet beside the other effects.
note "$work/tick_tone.wav" 0.06 sine 1760 -10 0.05
"${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/tick_noise.wav" synth 0.01 whitenoise highpass 4000 fade q 0.001 0.01 0.009 gain -26
mix "$work/tick.wav" "$work/tick_tone.wav" "$work/tick_noise.wav"
ogg TimerTick "$work/tick.wav" norm -12

# Coins: a bright two-note jingle with a shimmer.
note "$work/coin1.wav" 0.08 square "$(hz 83)" -16 0.07
note "$work/coin2.wav" 0.35 square "$(hz 88)" -16 0.33
seq_ "$work/coin_line.wav" "$work/coin1.wav" "$work/coin2.wav"
"${SOX[@]}" -r $RATE -c 2 -b 16 -n "$work/shimmer.wav" synth 0.43 sine 5200 sine 6100 remix 1,2 \
  tremolo 24 80 fade q 0.05 0.43 0.3 gain -28
mix "$work/coin.wav" "$work/coin_line.wav" "$work/shimmer.wav"
ogg CoinWin "$work/coin.wav" lowpass 6000 norm -6

# Emoticons: a short three-note motif each, from a pentatonic scale, with its own timbre.
EMOTICONS=12
scale=(0 2 4 7 9 12 14 16)
waves=(sine triangle square)
for ((id = 0; id < EMOTICONS; id++)); do
  parts=()
  for k in 0 1 2; do
    degree=${scale[$(((id * 3 + k * (id % 4 + 1)) % 8))]}
    len=$([ $k -eq 2 ] && echo 0.22 || echo 0.1)
    note "$work/emo${id}_$k.wav" "$len" "${waves[$((id % 3))]}" "$(hz $((67 + degree)))" -12 "$len"
    parts+=("$work/emo${id}_$k.wav")
  done
  seq_ "$work/emo$id.wav" "${parts[@]}"
  ogg "Emoticon_$id" "$work/emo$id.wav" lowpass 5000 norm -6
done

# ---- voice lines ---------------------------------------------------------------------------------

# speak NAME VOICE TEXT: one spoken line.
speak() {
  espeak-ng -v "$2" -s 150 -p 50 -w "$work/voice.wav" "$3"
  ogg "$1" "$work/voice.wav" highpass 80 norm -3
}
for suffix in _Male _Female; do
  voice=$([ $suffix = _Male ] && echo en+m3 || echo en+f3)
  speak "YouWin$suffix" $voice "You win!"
  speak "GameOverAfterWin$suffix" $voice "Well played!"
  speak "GameOverAfterLose$suffix" $voice "Better luck next time!"
done

# ---- music ---------------------------------------------------------------------------------------

# chord_bar FILE BEAT_SAMPLES WAVE PATTERN ROOT THIRD FIFTH TOP: one bar of eight eighth notes
# arpeggiating the chord (MIDI notes) in the given order, over a held bass note and a quiet pad.
chord_bar() {
  local file="$1" beat="$2" wave="$3" pattern="$4"; shift 4
  local notes=("$@") eighth=$((beat / 2)) parts=() i=0
  for index in $pattern; do
    "${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/arp$i.wav" synth "${eighth}s" "$wave" "$(hz $((notes[index] + 12)))" \
      fade q 0.004 "${eighth}s" "$((eighth * 3 / 4))s" gain -16
    parts+=("$work/arp$i.wav"); i=$((i + 1))
  done
  seq_ "$work/arp.wav" "${parts[@]}"
  local bar=$((beat * 4))
  "${SOX[@]}" -r $RATE -c 1 -b 16 -n "$work/bass.wav" synth "$((bar / 2))s" triangle "$(hz $((notes[0] - 12)))" \
    fade q 0.01 "$((bar / 2))s" "$((bar / 4))s" gain -10
  seq_ "$work/bassline.wav" "$work/bass.wav" "$work/bass.wav"
  "${SOX[@]}" -r $RATE -c 3 -b 16 -n "$work/pad.wav" synth "${bar}s" sine "$(hz "${notes[0]}")" sine "$(hz "${notes[1]}")" \
    sine "$(hz "${notes[2]}")" remix 1,2,3 fade q 0.05 "${bar}s" 0.05 gain -24
  mix "$file" "$work/arp.wav" "$work/bassline.wav" "$work/pad.wav"
}

# track NAME BPM WAVE FILTER SECTION...: FILTER is the sox effects that soften the whole track;
# each section is "PATTERN:CHORD CHORD ..." with chords named in the table below. The track is the
# sections in order, a whole number of bars, so that its end joins its start when it loops.
declare -A CHORDS=(
  [C]="60 64 67 72" [G]="55 59 62 67" [Am]="57 60 64 69" [F]="53 57 60 65" [Em]="52 55 59 64"
  [Dm7]="50 53 57 60" [G7]="55 59 62 65" [Cmaj7]="48 52 55 59" [Am7]="57 60 64 67" [Fmaj7]="53 57 60 64"
)
track() {
  local name="$1" bpm="$2" wave="$3" filter="$4"; shift 4
  local beat=$((RATE * 60 / bpm)) bars=() b=0
  for section in "$@"; do
    local pattern="${section%%:*}"
    for chord in ${section#*:}; do
      chord_bar "$work/bar$b.wav" "$beat" "$wave" "$pattern" ${CHORDS[$chord]}
      bars+=("$work/bar$b.wav"); b=$((b + 1))
    done
  done
  seq_ "$work/track.wav" "${bars[@]}"
  "${SOX[@]}" "$work/track.wav" -r $RATE -c 1 -C 3 "$out/$name.ogg" $filter norm -4
}
UP="0 1 2 3 0 1 2 3"
UPDOWN="0 1 2 3 2 1 0 1"
WIDE="0 2 1 3 0 2 1 3"
track Retro 120 square "lowpass 3000 lowpass 3000" \
  "$UP:C G Am F" "$UP:C G Am F" "$UPDOWN:Am F C G" "$UPDOWN:Am F C G" "$WIDE:F G Em Am" "$UP:F G C C"
track Lounge 96 sine "lowpass 3500" \
  "$UPDOWN:Dm7 G7 Cmaj7 Am7" "$WIDE:Dm7 G7 Cmaj7 Cmaj7" "$UPDOWN:Fmaj7 Em Am7 Dm7" "$UP:Dm7 G7 Cmaj7 G7"

echo "clips written to $out:"
du -ch "$out"/*.ogg | tail -1
