#include "data/records/linha_caixa_total.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "data/consulta.h"

namespace {

int32_t diaSerial(const QString& data) { return DataValida(data) ? DataToDiaSerial(data) : 0; }
int minutos(const QString& hora) { return HoraValida(hora) ? HoraToMinutos(hora) : 0; }

}  // namespace

void VinculeColunasCaixaTotal(Consulta& q, const RegCaixaTotal& r) {
    q.parametro("INDEXFIELD", r.leia<"INDEXFIELD">());
    q.parametro("DELETED", BoolToTF(r.leia<"DELETED">()));
    q.parametro("DATA_ABERTURA", diaSerial(r.leia<"DATA_ABERTURA">()));
    q.parametro("DATA_FECHAMENTO", diaSerial(r.leia<"DATA_FECHAMENTO">()));
    q.parametro("HORA_ABERTURA", minutos(r.leia<"HORA_ABERTURA">()));
    q.parametro("HORA_FECHAMENTO", minutos(r.leia<"HORA_FECHAMENTO">()));
    q.parametro("CAIXA", r.leia<"CAIXA">());
    q.parametro("RESPONSAVEL", r.leia<"RESPONSAVEL">());
    q.parametro("BICOS", BicosDoTurno(r));
    q.parametro("VALOR_ABERTURA", r.leia<"VALOR_ABERTURA">());
    q.parametro("VALOR_FECHAMENTO", r.leia<"VALOR_FECHAMENTO">());
    q.parametro("DIF_CAIXA", r.leia<"DIF_CAIXA">());
    q.parametro("TROCO_FINAL", r.leia<"TROCO_FINAL">());
    q.parametro("IDCOPIA", r.leia<"IDCOPIA">());
    q.parametro("CODIGOPEMU_OPERADOR", r.leia<"CODIGOPEMU_OPERADOR">());
}

void LeiaLinhaCaixaTotal(const Consulta& q, RegCaixaTotal& r) {
    r.limpe();
    const auto inteiro = [&](const char* c) { return q.campo(QString::fromLatin1(c)).inteiro(); };
    r.grave<"INDEXFIELD">(inteiro("INDEXFIELD"));
    r.grave<"DELETED">(TFToBool(q.campo("DELETED").texto()));
    r.grave<"DATA_ABERTURA">(DiaSerialToData(inteiro("DATA_ABERTURA")));
    r.grave<"HORA_ABERTURA">(MinutosToHora(inteiro("HORA_ABERTURA")));
    if (inteiro("DATA_FECHAMENTO") > 0) {
        r.grave<"DATA_FECHAMENTO">(DiaSerialToData(inteiro("DATA_FECHAMENTO")));
        r.grave<"HORA_FECHAMENTO">(MinutosToHora(inteiro("HORA_FECHAMENTO")));
    }
    r.grave<"CAIXA">(inteiro("CAIXA"));
    r.grave<"RESPONSAVEL">(inteiro("RESPONSAVEL"));
    DefinaBicosDoTurno(r, q.campo("BICOS").texto());
    r.grave<"VALOR_ABERTURA">(q.campo("VALOR_ABERTURA").valor());
    r.grave<"VALOR_FECHAMENTO">(q.campo("VALOR_FECHAMENTO").valor());
    r.grave<"DIF_CAIXA">(q.campo("DIF_CAIXA").valor());
    r.grave<"TROCO_FINAL">(q.campo("TROCO_FINAL").valor());
    r.grave<"IDCOPIA">(inteiro("IDCOPIA"));
    r.grave<"CODIGOPEMU_OPERADOR">(inteiro("CODIGOPEMU_OPERADOR"));
}
