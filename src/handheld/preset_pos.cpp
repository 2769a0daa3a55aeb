#include "handheld/preset_pos.h"

#include "common/calendario.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QDateTime>

bool DataHoraAutomacao(Conexao* automacao, Transacao& t, Valor& segundos) {
    Consulta h(automacao, &t);
    h.definaSQL(QStringLiteral("select current_timestamp as AGORA from RDB$DATABASE"));
    if (!h.abra() || h.eof()) return false;
    const QDateTime dh = h.campo(QStringLiteral("AGORA")).dataHora();
    segundos = DataHoraToSegundos(dh.toString(QStringLiteral("dd/MM/yyyy")), dh.toString(QStringLiteral("hh:mm:ss")));
    return true;
}

int32_t RegistrePreset(Conexao* automacao, Transacao& t, const NovoPresetPOS& n, QString& erro) {
    int32_t id = 0;
    {
        Consulta g(automacao, &t);
        g.definaSQL(QStringLiteral("select gen_id(GEN_ABASTECIMENTOS, 1) as ID from RDB$DATABASE"));
        if (!g.abra() || g.eof()) {
            erro = g.erro().texto();
            return 0;
        }
        id = g.campo(QStringLiteral("ID")).inteiro();
    }
    Consulta q(automacao, &t);
    q.definaSQL({QStringLiteral("insert into VERUZID_PRESET"),
                 QStringLiteral("(PRESET_ID, VERUZID_TRANSACAO_ID, BICO_HEXA, BICO_LMC, CODIGO_VENDEDOR,"),
                 QStringLiteral("VALOR_PRESET, STATUS, DATAHORA_PEDIDO, VERUZID_RV_ID)"), QStringLiteral("values"),
                 QStringLiteral("(:PRESET_ID, :VERUZID_TRANSACAO_ID, :BICO_HEXA, :BICO_LMC, :CODIGO_VENDEDOR,"),
                 QStringLiteral(":VALOR_PRESET, :STATUS, :DATAHORA_PEDIDO, :VERUZID_RV_ID)")});
    q.parametro("PRESET_ID", ValorSQL(id));
    q.parametro("VERUZID_TRANSACAO_ID", ValorSQL(n.transacao));
    q.parametro("BICO_HEXA", ValorSQL(n.bicoHexa));
    q.parametro("BICO_LMC", ValorSQL(n.bicoLMC));
    q.parametro("CODIGO_VENDEDOR", ValorSQL(n.vendedor));
    q.parametro("VALOR_PRESET", ValorSQL(n.valor));
    q.parametro("STATUS", ValorSQL(QStringLiteral("?")));
    q.parametro("DATAHORA_PEDIDO", ValorSQL(n.dataHora));
    q.parametro("VERUZID_RV_ID", ValorSQL(n.rv));
    if (id < 1 || !q.execute() || q.linhasAfetadas() < 1) {
        erro = q.erro().texto();
        return 0;
    }
    return id;
}

namespace {

PresetPOS LeiaPreset(const Consulta& q) {
    PresetPOS p;
    p.id = q.campo(QStringLiteral("PRESET_ID")).inteiro();
    p.valor = q.campo(QStringLiteral("VALOR_PRESET")).valor();
    const QString status = q.campo(QStringLiteral("STATUS")).texto();
    p.status = status.isEmpty() ? QLatin1Char(' ') : status.at(0);
    return p;
}

}  // namespace

bool LocalizePresetPendente(Conexao* automacao, int32_t bicoLMC, PresetPOS& preset) {
    preset = PresetPOS();
    Transacao t(automacao);
    t.SomenteLeitura = true;
    Consulta q(automacao, &t);
    q.definaSQL({QStringLiteral("select PRESET_ID, CODIGO_VENDEDOR, VALOR_PRESET, STATUS from VERUZID_PRESET"),
                 QStringLiteral("where"), QStringLiteral("BICO_LMC = :BICO_LMC"), QStringLiteral("and"),
                 QStringLiteral("ABASTECIMENTO_ID = 0"), QStringLiteral("order by PRESET_ID asc")});
    q.parametro("BICO_LMC", ValorSQL(bicoLMC));
    if (!q.abra() || q.eof()) return false;
    preset = LeiaPreset(q);
    preset.vendedor = q.campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro();
    preset.bicoLMC = bicoLMC;
    return true;
}

bool PresetsPendentesVendedor(Conexao* automacao, int32_t vendedor, QList<PresetPOS>& presets) {
    presets.clear();
    Transacao t(automacao);
    t.SomenteLeitura = true;
    Consulta q(automacao, &t);
    q.definaSQL({QStringLiteral("select PRESET_ID, VALOR_PRESET, BICO_LMC, STATUS from VERUZID_PRESET"),
                 QStringLiteral("where"), QStringLiteral("ABASTECIMENTO_ID = 0"),
                 QStringLiteral("and CODIGO_VENDEDOR = :CODIGO_VENDEDOR"), QStringLiteral("and (STATUS = '?' or STATUS = 'A')"),
                 QStringLiteral("order by PRESET_ID asc")});
    q.parametro("CODIGO_VENDEDOR", ValorSQL(vendedor));
    if (!q.abra()) return false;
    for (; !q.eof(); q.proximo()) {
        PresetPOS p = LeiaPreset(q);
        p.vendedor = vendedor;
        p.bicoLMC = q.campo(QStringLiteral("BICO_LMC")).inteiro();
        presets << p;
    }
    return true;
}
