# A pymodbus slave at address 1 for the link's tests: a peer we did not
# write. Holding register a holds (37 * a + 5) mod 65536 for a in 0..499
# (plain addresses, zero_mode).
#
#   pymodbus_server.py tcp|rtu-tcp        prints the TCP port, then serves
#   pymodbus_server.py rtu|ascii DEVICE   prints "ready", then serves
import asyncio
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer
from pymodbus.transaction import (ModbusAsciiFramer, ModbusRtuFramer,
                                  ModbusSocketFramer)


def context():
    block = ModbusSequentialDataBlock(0, [(37 * a + 5) % 65536 for a in range(500)])
    store = ModbusSlaveContext(hr=block, zero_mode=True)
    return ModbusServerContext(slaves={1: store}, single=False)


async def main():
    kind = sys.argv[1]
    if kind in ("tcp", "rtu-tcp"):
        framer = ModbusSocketFramer if kind == "tcp" else ModbusRtuFramer
        server = ModbusTcpServer(context(), framer=framer, address=("127.0.0.1", 0))
        task = asyncio.create_task(server.serve_forever())
        await server.serving
        print(server.server.sockets[0].getsockname()[1], flush=True)
        await task
    else:
        framer = ModbusRtuFramer if kind == "rtu" else ModbusAsciiFramer
        # A pty keeps no parity and refuses 7 data bits to pyserial: the
        # slave end stays at 8N1 (ASCII text is 7-bit anyway).
        server = ModbusSerialServer(context(), framer=framer, port=sys.argv[2],
                                    baudrate=115200, parity="N",
                                    bytesize=8, stopbits=1)
        await server.start()
        print("ready", flush=True)
        await asyncio.Event().wait()


asyncio.run(main())
