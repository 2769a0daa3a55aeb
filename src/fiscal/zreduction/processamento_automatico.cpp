#include "fiscal/zreduction/processamento_automatico.h"

#include "common/calendario.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/calculo1.h"
#include "fiscal/zreduction/movimento_dia.h"

void ProcessamentoAutomaticoZ::altereECF(const QString& texto) {
    ECF = texto;
    lDataINI.clear();
    DataFIM.clear();
    DataFIMHabilitada = false;
}

bool ProcessamentoAutomaticoZ::informeECF() {
    const int32_t ecf = TextoToInteiro(ECF.trimmed());
    if (ecf <= 0) return false;
    RegReducaoZ ultimo;
    if (!ReturnUltimaReducaoZ_ByECF(ultimo, ecf)) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rNenhum registro de REDUÇÃO Z deste ECF foi encontrado! Para utilizar "
                                        "o processamento automático, é necessário inserir manualmente a primeira "
                                        "redução Z deste ECF no sistema."));
        return false;
    }
    lDataINI = DiaSerialToData(SomeDiasDiaSerial(ultimo.leia<"DATA">(), 1));
    DataFIM = SubtraiaDiasData(ReturnDataAtual(), 1);
    DataFIMHabilitada = true;
    return true;
}

void ProcessamentoAutomaticoZ::saiaDataFIM() { DataFIM = AjusteData(DataFIM); }

bool ProcessamentoAutomaticoZ::Processe() {
    if (!DataFIMHabilitada) {
        MostreInformacao(QStringLiteral("Entre os dados do ECF que deseja processar!"));
        return false;
    }
    saiaDataFIM();
    if (!DataValida(DataFIM)) {
        MostreInformacao(QStringLiteral("Data final para processamento INVÁLIDA!"));
        return false;
    }
    if (!PeriodoValido(lDataINI, DataFIM)) {
        MostreInformacao(QStringLiteral("Período a processar inválido!"));
        return false;
    }
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("Confirma o processamento automático das reduções Z no período de ") +
                                  lDataINI + QStringLiteral(" até ") + DataFIM + QStringLiteral("?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    pagina_ = Pagina::Processando;
    Info.clear();
    const auto progresso = [this](int32_t dia, int percentual) {
        lDataAtual = DiaSerialToData(dia);
        Barra = percentual;
    };
    if (CalculoAntigoAtivo())
        ProcesseMovimentosAutomaticosCalculo1(DataToDiaSerial(DataFIM), TextoToInteiro(ECF.trimmed()), Info, progresso);
    else
        ProcesseMovimentosAutomaticos(DataToDiaSerial(DataFIM), TextoToInteiro(ECF.trimmed()), Info, progresso);
    pagina_ = Pagina::Resumo;
    return true;
}
