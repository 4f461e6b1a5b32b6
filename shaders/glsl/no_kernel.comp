// Without a kernel selected the text still compiles: that is how a library checks it.
#ifndef QLS_KERNEL_SELECTED
void main() {}
#endif
