// A small console program without version information, for the indexer's tests.
int main() {
  return 0;
}
