// An empty function with no parameters that does nothing when called.
void brevik_placeholder() {}
