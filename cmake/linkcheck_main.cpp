// Linked with every object of one core library and nothing of the screens:
// the link fails when a core file uses a widget.
int main() { return 0; }
