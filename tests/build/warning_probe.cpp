// Warns on purpose (an unused variable): the debug build must refuse it.
int main() {
  int unused = 0;
  return 0;
}
