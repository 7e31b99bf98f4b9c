#!/usr/bin/env bash
# Regenerates everything in assets/: pictures and glyph strips, each also as name@2x for dense
# screens, and the splash video's frames as one Motion-JPEG stream (tools/assetgen, Qt); spoken
# sounds (espeak-ng, Russian voice) and effects (sox).
# Run by hand after changing a picture or a sound; the outputs are committed. Every step is
# deterministic, so an unchanged generator gives unchanged files.
# Needs: qt6-base-dev fonts-liberation2 sox espeak-ng.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S tools/assetgen -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" >/dev/null
QT_QPA_PLATFORM=offscreen "$work/build/assetgen" "$out"

# Spoken word: Russian voice, a little slower, resampled to 22050 Hz mono 16 bit.
say() {  # file text
  espeak-ng -v ru -s 150 -p 45 -w "$work/raw.wav" "$2"
  sox -R "$work/raw.wav" -r 22050 -c 1 -b 16 "$out/$1" norm -3
}
# A short tone sequence: file then sox synth arguments.
tone() {
  local f=$1; shift
  sox -R -n -r 22050 -c 1 -b 16 "$out/$f" synth "$@" fade 0.005 -0 0.03 norm -6
}

chime() {  # file: three rising notes
  sox -R -n -r 22050 -c 1 -b 16 "$work/c1.wav" synth 0.16 sine 523.25 fade 0 0.16 0.08
  sox -R -n -r 22050 -c 1 -b 16 "$work/c2.wav" synth 0.16 sine 659.25 fade 0 0.16 0.08
  sox -R -n -r 22050 -c 1 -b 16 "$work/c3.wav" synth 0.40 sine 783.99 fade 0 0.40 0.30
  sox -R "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/chime.wav" norm -6
  cp "$work/chime.wav" "$1"
}

chime "$work/zchime.wav"
espeak-ng -v ru -s 140 -p 40 -w "$work/zsay.wav" "Обучающая среда Ворнакс. Исследуйте чёрные ящики."
sox -R "$work/zsay.wav" -r 22050 -c 1 -b 16 "$work/zsay2.wav" norm -3
sox -R "$work/zchime.wav" "$work/zsay2.wav" "$out/zasr.wav"

say smena.wav "Выберите ящик"
say int.wav "Входы"
say out.wav "Выходы"
say ur.wav "Уровень"
tone kod.wav 0.06 sine 1200
say final.wav "Завершить работу?"
say testir.wav "Тестирование"
say prover.wav "Проверка гипотезы"
tone jachik.wav 0.7 square 110 sine 220 tremolo 12 60
sox -R -n -r 22050 -c 1 -b 16 "$out/metla.wav" synth 0.7 pinknoise band 2500 1500 tremolo 6 80 fade 0.05 0.7 0.2 norm -8
say prot_tes.wav "Протокол тестирования"
say prot_pro.wav "Протокол проверки гипотезы"
say zapis.wav "Запись протокола"
say pechat.wav "Печать протокола"
say neverno.wav "Неверно"
say neverno1.wav "Один выход неверно"

du -sh "$out"
