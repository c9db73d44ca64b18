// Entry point of the demo service host (the service itself arrives with the host library).
#include <cstdio>

int main() {
    std::puts("zlvhost: the demo service is not built yet.");
    return 0;
}
