#include "exchange/frmimportando.h"

#include "common/atualizacao_dados.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/trava_rede.h"

namespace {
constexpr int ModoPastaImportacao = 16;
}

TfrmImportando::TfrmImportando(QWidget* pai)
    : JanelaImportacao(std::make_unique<ImplantacaoInicial>(),
                       {NomeForma, QStringLiteral("Importação de dados do PEMU Norvale"),
                        QStringLiteral("Entre com o diretório ou drive que contém os arquivos \"exportados\" pelo PEMU "
                                       "Norvale:"),
                        QStringLiteral("Iniciar Importação"), ModoPastaImportacao},
                       pai) {}

void TfrmImportando::ExibaImportacao() {
    TfrmImportando forma;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmImportando::ExibaResumo(const QStringList& linhas) {
    TfrmShowMemo::Mostre(QStringLiteral("Resumo do Processo"), linhas.join(u'\n'));
}

void AbraImplantacaoInicial() {
    if (EstacaoTemDados() && TfrmSenha_Func::PecaLogin(QStringLiteral("Senha para implantação inicial")) <= 0) return;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("ATENÇÃO\rLembre-se de que:\rAo utilizar esta opção você fará uma nova "
                                             "implantação de dados do sistema ELIMINANDO TODAS AS INFORMAÇÕES JÁ "
                                             "PROCESSADAS.\r\rDESEJA REALMENTE CONTINUAR?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    QString motivo;
    OpcoesTravaRede trava;
    trava.motivo = &motivo;
    if (!TravarAtualizacaoDados(trava)) {
        MostreInformacao(QStringLiteral("Atualização de dados em andamento em outra estação (%1)!").arg(motivo));
        return;
    }
    TfrmImportando::ExibaImportacao();
    LiberarAtualizacaoDados();
}
