#!/usr/bin/env bash
# Makes the film textures shipped in resources/Textures from FFmpeg's own sources and filters only:
# the 2K grain picture and the three clips of the KESTAN pack. Every random value comes from fixed
# seeds or from the frame number, so running it again gives the same pictures (byte for byte with the
# same FFmpeg and x264). The clips are mid-grey with the marks on top, so the overlay blend they are
# used with leaves the picture alone where there is no mark.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/resources/Textures"
mkdir -p "$out/KESTAN"
ff=(ffmpeg -hide_banner -loglevel error -y)
clip=(-c:v libx264 -preset slow -crf 30 -pix_fmt yuv420p -tune grain -x264-params threads=1 -an
      -movflags +faststart -fflags +bitexact)
size=960x540
rate=24
frames=72

# 2K grain: mid-grey with fine grain, softened a little so it reads as film rather than pixels.
"${ff[@]}" -f lavfi -i "color=c=0x808080:s=2048x1152:d=1,format=gray,noise=alls=36:all_seed=1,gblur=sigma=0.55" \
    -frames:v 1 -q:v 9 "$out/Grain2K.jpg"

# A per-pixel, per-frame hash in 0..1: the specks' chance.
speck='mod(abs(sin(X*12.9898+Y*78.233+N*37.719))*43758.5453,1)'

# Light dust: soft light specks and a few dark ones, drawn at a quarter size and scaled up so each
# is a few pixels wide.
"${ff[@]}" -f lavfi -i "color=c=0x808080:s=240x135:r=$rate,format=gray,\
geq=lum='st(1,$speck);if(lt(ld(1),0.0016),245,if(gt(ld(1),0.99965),25,128))',\
scale=$size:flags=bicubic,noise=alls=4:all_seed=2:allf=t" \
    -frames:v $frames "${clip[@]}" "$out/KESTAN/DustLight.mp4"

# Scratches: thin vertical lines that wander sideways and come and go from frame to frame.
"${ff[@]}" -f lavfi -i "color=c=0x808080:s=$size:r=$rate,format=gray,\
geq=lum='128\
+105*exp(-pow((X-(312+4*sin(N*0.37)))/1.3,2))*gt(sin(N*2.3),-0.4)*(0.6+0.4*sin(Y/41+N))\
-70*exp(-pow((X-(655+3*sin(N*0.21+1)))/1.1,2))*gt(sin(N*1.3+2),-0.1)\
+90*exp(-pow((X-(121+2*sin(N*0.53)))/0.9,2))*gt(sin(Y/37+N*0.8),-0.3)*gt(sin(N*0.7),0.2)\
+60*exp(-pow((X-(840+5*sin(N*0.11)))/1.6,2))*gt(sin(N*1.9+0.5),0.3)',\
noise=alls=4:all_seed=3:allf=t" \
    -frames:v $frames "${clip[@]}" "$out/KESTAN/Scratches.mp4"

# Hairs and dust: dark specks, and a curled hair (an arc) that moves to a new place every half second.
hair='st(2,floor(N/12));st(3,960*mod(ld(2)*0.618+0.1,1));st(4,540*mod(ld(2)*0.382+0.25,1));\
st(5,35+40*mod(ld(2)*0.77,1));st(6,6.28*mod(ld(2)*0.29,1)-3.14);\
st(7,atan2(Y-ld(4),X-ld(3))-ld(6));st(7,ld(7)-6.2832*floor(ld(7)/6.2832));\
exp(-pow((hypot(X-ld(3),Y-ld(4))-ld(5))/1.1,2))*lt(ld(7),1.9)'
"${ff[@]}" -f lavfi -i "color=c=0x808080:s=$size:r=$rate,format=gray,\
geq=lum='st(1,$speck);128-95*($hair)-100*lt(ld(1),0.00012)+90*gt(ld(1),0.99993)',\
gblur=sigma=0.6,noise=alls=4:all_seed=4:allf=t" \
    -frames:v $frames "${clip[@]}" "$out/KESTAN/HairDust.mp4"

ls -l "$out" "$out/KESTAN"
