#include "server/links/tabelas_comandos.h"

#include "common/calendario.h"
#include "data/consulta.h"

namespace tabelas_comandos {

Valor DataHoraBD::segundos() const { return DataHoraToSegundos(data, hora); }

bool LeiaDataHoraBD(Consulta& consulta, DataHoraBD& dataHora) {
    dataHora = DataHoraBD();
    consulta.feche();
    consulta.definaSQL(QStringLiteral("select current_date, current_time from rdb$database"));
    if (!consulta.abra() || consulta.eof()) {
        consulta.feche();
        return false;
    }
    dataHora.data = consulta.campo(QStringLiteral("CURRENT_DATE")).texto();
    dataHora.hora = consulta.campo(QStringLiteral("CURRENT_TIME")).texto().left(8);
    consulta.feche();
    dataHora.valida = DataValida(dataHora.data) && HoraValida(dataHora.hora);
    return true;
}

QString MensagemDataHoraInvalida(const DataHoraBD& dataHora) {
    return QStringLiteral("ATENÇÃO - ERRO CONEXÃO SQL!\r\rRetorno de DATA e HORA do servidor inválido! Verifique as "
                          "configurações!\r\rData: ") +
           dataHora.data + QStringLiteral("\rHora: ") + dataHora.hora;
}

}  // namespace tabelas_comandos
