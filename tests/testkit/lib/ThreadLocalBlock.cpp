// A library whose thread-local data glibc allocates on first use, as Mesa's and LLVM's is.
extern "C" __attribute__((visibility("default"))) void* mw_thread_local_block() {
    static thread_local long block[3];
    return block;
}
