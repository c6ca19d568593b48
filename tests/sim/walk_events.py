#!/usr/bin/python3
"""Walks a KX-ZEN60's event history through its selection registers.

Usage: walk_events.py PORT [UNIT]. Prints: count, first number, last number,
and the sum of the fault codes read.
"""
import sys

from pymodbus.client.tcp import ModbusTcpClient

CAPACITY = 447


def main():
    port = int(sys.argv[1])
    unit = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    client = ModbusTcpClient("127.0.0.1", port=port, timeout=2)
    if not client.connect():
        print("no connection")
        return 1
    present = client.read_holding_registers(1119, 1, slave=unit).registers[0]
    numbers, codes = [], 0
    number = present
    while present:
        client.write_registers(1120, [number], slave=unit)
        if client.read_holding_registers(1120, 1, slave=unit).registers[0] != number:
            print("selection read back wrong at", number)
            return 1
        record = client.read_holding_registers(1121, 4, slave=unit).registers
        if record[0] in (0, 65535):
            break
        numbers.append(number)
        codes += record[0]
        number = CAPACITY if number == 1 else number - 1
        if number == present:
            break
    client.close()
    print(len(numbers), numbers[0] if numbers else 0, numbers[-1] if numbers else 0, codes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
