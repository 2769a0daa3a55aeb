#include "pumps/automacao_bicos.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/records/layouts_caixas.h"
#include "cash/turnos.h"
#include "pumps/cache_bicos.h"
#include "registry/nozzles/bicos.h"

#include <QDateTime>

namespace {

const QChar Delimitador(u'\u00FE');

bool consultaAut(ConsultaPtr& q, TransacaoPtr& t) {
    if (!frmMain().BDAutConectado) return false;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    return true;
}

// The "BICO" texts of the pending fuelings, or false when they cannot be read.
bool bicosPendentes(QStringList& bicos) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return false;
    q->definaSQL(QStringLiteral("select BICO from ABASTECIMENTOS where (DELETED <> 'T')"));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) bicos << q->campo(QStringLiteral("BICO")).texto();
    return true;
}

}  // namespace

int32_t ContarAbastecimentosPendentes() {
    QStringList bicos;
    if (!bicosPendentes(bicos)) return 0;
    int32_t n = 0;
    for (const QString& b : bicos)
        if (cacheBicos().BicosHexa.contains(b)) ++n;
    return n;
}

int32_t QdeAbastecimentosPendentes() { return ContarAbastecimentosPendentes(); }

QString HexasDosBicosDoTurno(const QString& bicosDoTurno) {
    QString hexas;
    qsizetype inicio = 0;
    for (qsizetype fim = bicosDoTurno.indexOf(']'); fim >= 0; fim = bicosDoTurno.indexOf(']', inicio)) {
        QString entrada = bicosDoTurno.mid(inicio, fim - inicio);
        inicio = fim + 1;
        entrada.remove('[');
        RegBico b;
        if (!ReturnBico_ByIndex(entrada.trimmed().toInt(), b) || b.leia<"DELETED">()) continue;
        const QString hexa = cacheBicos().BICOS_ReturnHexa(b.leia<"CodigoVenda">());
        if (!hexa.isEmpty()) hexas += Delimitador + hexa + Delimitador;
    }
    return hexas;
}

int32_t QdeAbastecimentosPendentesCaixa(int32_t turno) {
    RegCaixaTotal caixa;
    if (!LeiaCaixaTotal(turno, caixa) || caixa.leia<"BICOS">(0).isEmpty()) return 0;
    const QString hexas = HexasDosBicosDoTurno(BicosDoTurno(caixa));
    QStringList bicos;
    if (hexas.isEmpty() || !bicosPendentes(bicos)) return 0;
    int32_t n = 0;
    for (const QString& b : bicos)
        if (hexas.contains(Delimitador + b + Delimitador)) ++n;
    return n;
}

bool Qevo_ReturnEncerranteLinha(int32_t bico, Valor& encerrante) {
    encerrante = Valor();
    QString hexa = cacheBicos().BICOS_ReturnHexa(bico);
    if (hexa == QLatin1String("ND")) return false;
    if (hexa.size() == 1) hexa.prepend('0');
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return false;
    q->definaSQL(QStringLiteral("SELECT ENCERRANTE_LINHA FROM POSICAO_BICO WHERE BICO = :BICO"));
    q->parametro(QStringLiteral("BICO"), hexa);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    encerrante = q->campo(QStringLiteral("ENCERRANTE_LINHA")).valor();
    if (encerrante < Valor()) encerrante = -encerrante;
    q->feche();
    q->definaSQL(QStringLiteral(
        "SELECT VOLUME FROM ABASTECIMENTOS WHERE BICO = :BICO AND CODIGO_CUPOM_BAIXA = 0 AND DELETED <> 'T'"));
    q->parametro(QStringLiteral("BICO"), hexa);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) encerrante = encerrante - q->campo(QStringLiteral("VOLUME")).valor();
    if (encerrante < Valor()) encerrante = Valor();
    return true;
}

bool Qevo_InvertaStatusPagamentoAbastecimento(int32_t codigo) {
    if (codigo <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return false;
    q->definaSQL(QStringLiteral("select STATUS, VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), codigo);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    QString status = q->campo(QStringLiteral("STATUS")).texto();
    const Valor pago = q->campo(QStringLiteral("VALOR_PAGO")).valor();
    q->feche();
    if (status.size() != 14) status = QStringLiteral("90000000000000");
    if (status[1] == '1' && pago > Valor()) {
        MostreMensagem(QStringLiteral("Este abastecimento foi recebido pelo POS. Seu pagamento não poderá ser cancelado!"));
        return false;
    }
    status[0] = '9';
    status[1] = status[1] == '1' ? '0' : '1';
    q->definaSQL(QStringLiteral("update ABASTECIMENTOS set STATUS = :STATUS where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("STATUS"), status);
    q->parametro(QStringLiteral("ID"), codigo);
    if (BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1) {
        TBDAut::instancia().RegistrarAlteracao();
        return true;
    }
    frmMain().CaixaLog(0, QStringLiteral("ERRO SQL ao requisitar alteração de STATUS de abastecimento código BD ") +
                              QString::number(codigo) + '.');
    MostreErroTitulo(QStringLiteral("ATENÇÃO"),
                     QStringLiteral("Erro SQL ao requisitar alteração de STATUS para abastecimento! Entre em "
                                    "contato com o administrador para maiores informações!"));
    return false;
}

bool FB_QEVO_EstorneAbastecimento(int32_t bico, int32_t vendedor, Valor encerrante, Valor ppl, Valor valor,
                                  Valor volume) {
    if (cacheBicos().SemAutomacao(bico)) return true;
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaAut(q, t)) return false;
    const int32_t id = BD().FB_ProximoGenID(*q, QStringLiteral("GEN_ABASTECIMENTOS"));
    if (id <= 0) {
        const QString texto = QStringLiteral("Erro ao atribuir novo INDEXFIELD do generator \"GEN_ABASTECIMENTOS\"");
        frmMain().GravarLogMensal(texto);
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("FB_QEVO_EstorneAbastecimento) ") + texto);
        return false;
    }
    const QTime agora = relogio().agora().time();
    Valor inicial = encerrante - volume;
    if (!(inicial > Valor())) inicial = Valor();
    q->definaSQL({QStringLiteral("insert into ABASTECIMENTOS (INDEXFIELD, DELETED, ORIGEM, CODIGO_CUPOM_BAIXA, "
                                 "BOMBA_MECANICA, DATA, HORA, BICO, PPL, VOLUME, VALOR, TEMPO_ABASTECIMENTO, ENCERRANTE, "
                                 "NUMERO_REGISTRO, OWNER, CODIGO_VENDEDOR, STATUS, DATA_BAIXA, HORA_BAIXA, "
                                 "ENCERRANTE_INICIAL, SYNC_INTEGRACAO)"),
                  QStringLiteral("values (:ID, 'F', 2, 0, 0, :DIA, :MINUTOS, :BICO, :PPL, :VOLUME, :VALOR, 0, "
                                 ":ENCERRANTE, 0, 0, :VENDEDOR, '90000000000000', 0, 0, :INICIAL, 1)")});
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("DIA"), ReturnDiaSerialHoje());
    q->parametro(QStringLiteral("MINUTOS"), agora.hour() * 60 + agora.minute());
    q->parametro(QStringLiteral("BICO"), cacheBicos().BICOS_ReturnHexa(bico));
    q->parametro(QStringLiteral("PPL"), ppl.corte(3));
    q->parametro(QStringLiteral("VOLUME"), volume.corte(3));
    q->parametro(QStringLiteral("VALOR"), valor.corte(2));
    q->parametro(QStringLiteral("ENCERRANTE"), encerrante.corte(2));
    q->parametro(QStringLiteral("VENDEDOR"), vendedor);
    q->parametro(QStringLiteral("INICIAL"), inicial.corte(2));
    if (BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1) {
        TBDAut::instancia().RegistrarAlteracao();
        return true;
    }
    const QString texto = QStringLiteral("(frmVendas_Main.FB_QEVO_EstorneAbastecimento) Erro SQL na inclusão de novo "
                                         "registro na tabela \"ABASTECIMENTOS\"");
    frmMain().CaixaLog(0, texto);
    MostreErro(texto);
    return false;
}
