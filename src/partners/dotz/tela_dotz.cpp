#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cancelamento_cupom.h"
#include "partners/dotz/dotz.h"
#include "partners/dotz/frmdotz_main.h"

#include <QDir>

void TelaDotz::inicie(const RegCupom& cupom, int32_t vendedorTela, int32_t vendedorDocumento) {
    QDir().mkpath(caminho(frmMain().PastaPDV, QStringLiteral("DOTZ")));
    chaveCupom_ = cupom.chave();
    caixa_ = cupom.leia<"COD_CAIXA">();
    total_ = cupom.leia<"TOTAL">();
    preselecioneVendedor(vendedorTela, vendedorDocumento);
    dotzApurados = ApureDotz(chaveCupom_, grupos_);
    dica = DicaDotz(grupos_);
    dotzMostrados = dotzApurados;
    const int32_t maximo = opcoesDotz().DotzPontuacaoMaxima;
    if (maximo > 0 && dotzApurados > maximo) {
        dotzMostrados = maximo;
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rO sistema está configurado para permitir lançamento máximo de ") +
                                            QString::number(maximo) + QStringLiteral(" por transação."));
    }
}

bool TelaDotz::cartaoValido(const QString& digitos) const { return digitos.size() == 16 && digitos == identificacao; }

void TelaDotz::registre() {
    if (fechado_ || !ValideDados()) return;
    ocupado = true;
    frmMain().MostrarStatus(QStringLiteral("Registrando pontuação, aguarde..."));
    TransacaoDotz t;
    t.chaveCupom = chaveCupom_;
    t.valor = total_;
    t.dotz = dotzMostrados;
    t.identificacao = ReturnSoDigitos(identificacao);
    t.vendedorCodigo = TextoToInteiro(vendedorCodigo);
    t.vendedorPemu = vendedorPemu;
    t.caixa = caixa_;
    t.grupos = grupos_;
    QStringList comprovante;
    const EstadoMain& m = frmMain();
    const int32_t indice = GraveTransacaoDotz(t, m.ColunasECF, comprovante);
    frmMain().MostrarStatus(QString());
    ocupado = false;
    if (indice <= 0) return;
    GraveMotivoNaoCancelamento(chaveCupom_, 1);
    frmMain().MostrarStatus(QStringLiteral("Imprimindo comprovante de transação, aguarde..."));
    TfrmShowMemo_ECF::MostreRelatorioLista(comprovante, QStringLiteral("DOTz.TXT"), QStringLiteral("TRANSACAO DOTz"), true);
    frmMain().MostrarStatus(QString());
    // The transaction stands (it travels in the shift's export): the operator hears so.
    TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Pontuação registrada com sucesso!\r\r") + QString::number(dotzMostrados) +
                                        QStringLiteral(" DOTZ nesta compra."));
    resultado_ = indice;
    fechado_ = true;
}

bool RegistrePontosDotz(const RegCupom& cupom, int32_t vendedorTela) {
    if (cupom.leia<"NUMERO_COO">() <= 0 || !opcoesDotz().DotzAtivo) return false;
    QList<GrupoDotz> grupos;
    if (ApureDotz(cupom.chave(), grupos) <= 0) return false;
    TelaDotz logica;
    logica.inicie(cupom, vendedorTela, cupom.leia<"VENDEDOR_COD">());
    TfrmDotz_Main tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmDotz_Main::Nome));
    return logica.resultado() > 0;
}
