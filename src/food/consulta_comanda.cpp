#include "food/consulta_comanda.h"

#include "common/desktop.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/frmficha_consulta.h"

void ConsultaComanda::digite(const QString& texto) {
    texto_.clear();
    for (QChar c : texto)
        if (c.isDigit()) texto_ += c;
}

QString ConsultaComanda::textoResultado() const {
    switch (resultado_) {
    case Resultado::Liberada: return QStringLiteral("Comanda liberada");
    case Resultado::ExisteConsumo: return QStringLiteral("Existe consumo");
    default: return QString();
    }
}

void ConsultaComanda::Consulte() {
    if (TextoInteiroToValor(texto_).bruto() <= 0) {
        MostreInformacao(QStringLiteral("Informe um valor válido para realizar a consulta"));
        return;
    }
    resultado_ = Resultado::Liberada;
    consumo_.clear();
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        // Twelve hours back on the server's clock, which stamps the accounts: an account left open
        // since yesterday does not hold the comanda.
        const Valor agora = BD().FB_DataHoraServidor(*q);
        q->definaSQL(QStringList{QStringLiteral("select INDEXFIELD,"), QStringLiteral("STATUS,"), QStringLiteral("IDENTIFICACAO,"),
                                 QStringLiteral("CATRACA_BLOQUEADA,"), QStringLiteral("VALOR_TOTAL"),
                                 QStringLiteral("from DOCAUX_MAIN"), QStringLiteral("where DATAHORA_ABERTURA >= :DATAHORA_ABERTURA"),
                                 QStringLiteral("and TIPO = :TIPO"), QStringLiteral("and STATUS = :STATUS"),
                                 QStringLiteral("and IDENTIFICACAO = :IDENTIFICACAO")});
        q->parametro(QStringLiteral("DATAHORA_ABERTURA"), agora - Valor::deInteiro(43200));
        q->parametro(QStringLiteral("TIPO"), QStringLiteral("0"));
        q->parametro(QStringLiteral("STATUS"), 0);
        q->parametro(QStringLiteral("IDENTIFICACAO"), texto_);
        // A failing database shows the comanda as free, as an empty answer does.
        if (q->abra() && !q->eof()) {
            resultado_ = Resultado::ExisteConsumo;
            consumo_ = QStringLiteral("R$ ") + ValorToTextoMilhar(2, q->campo(QStringLiteral("VALOR_TOTAL")).valor());
        }
    }
    if (mostre) mostre();
    if (aguarde) aguarde(2000);
    else AguardeMilissegundos(2000);
    texto_.clear();
    resultado_ = Resultado::Nenhum;
    consumo_.clear();
    if (mostre) mostre();
}

int ExecuteConsultaComanda(bool modoProprio) {
    ConsultaComanda logica(modoProprio);
    TfrmFicha_Consulta tela(logica);
    return operador().exibaModal(tela, QLatin1String(TfrmFicha_Consulta::Nome));
}
