#!/usr/bin/env bash
# Makes the three feedback sounds in assets/sounds/ from plain tones (the files are committed;
# run this only to change them). Needs sox with MP3 support: apt-get install sox libsox-fmt-mp3
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/assets/sounds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

tone() { # file seconds fade-out effect...
  local file=$1 length=$2 fade=$3
  shift 3
  sox -n -r 44100 -c 1 "$work/$file.wav" synth "$length" "$@" fade q 0.005 "$length" "$fade"
}

# success: a short rising pair
tone s1 0.07 0.03 sine 1047 vol 0.8
tone s2 0.12 0.08 sine 1568 vol 0.8
sox "$work/s1.wav" "$work/s2.wav" "$work/success.wav"

# error: a soft falling buzz
tone e1 0.11 0.03 square 330 vol 0.35
tone e2 0.18 0.10 square 220 vol 0.35
sox "$work/e1.wav" "$work/e2.wav" "$work/error.wav" lowpass 2500

# checkout: three rising notes, the last one held
tone c1 0.09 0.03 sine 1047 vol 0.7
tone c2 0.09 0.03 sine 1319 vol 0.7
tone c3 0.28 0.22 sine 1568 vol 0.7
sox "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/checkout.wav"

for name in success error checkout; do
  sox "$work/$name.wav" -C 96 "$out/$name.mp3"
done
echo "wrote $out/{success,error,checkout}.mp3"
