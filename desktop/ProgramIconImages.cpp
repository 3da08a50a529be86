// Keeps the icon resources in a library of their own; the pictures are generated at build
// time, so no source file of the program has to know their folder.
