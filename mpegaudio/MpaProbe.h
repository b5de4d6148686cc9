// Test hook into the decoder: the synthesis window sums before their conversion to 16 bits.
#pragma once

// While `buffer` is set (null turns the hook off), every MpaDecodeFrame also stores each PCM
// sample's sum, before truncation and clipping, at that sample's index in `buffer`, which holds
// pcmBytesPerFrame / 2 doubles. Silent frames store zeros.
void MpaSetSynthProbe(double* buffer);
