#include "pumps/controle_recebimento.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/cache_bicos.h"

#include <QFile>

QString ControleRecebimentoPendencias::Arquivo() { return caminho(frmMain().PastaPDV, QStringLiteral("W6169022.DAT")); }

QString ControleRecebimentoPendencias::Linha(int32_t id, const QString& horaDia, const QString& total) {
    return IntToStrZeros(8, id) + horaDia.left(5).leftJustified(5, ' ') + total;
}

void ControleRecebimentoPendencias::escrevaContagem() {
    tRecebidos = QString::number(Recebidos.size()) + QStringLiteral(" abastecimentos recebidos");
}

void ControleRecebimentoPendencias::FormShow() {
    EstadoMain& e = frmMain();
    if (QFile::exists(Arquivo())) {
        e.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde..."));
        CarregueArquivoTexto(Arquivo(), Recebidos);
        e.ProcessandoFechar();
    }
    escrevaContagem();
}

void ControleRecebimentoPendencias::CodEnter(const QString& cod) {
    const int32_t bico = TextoToInteiro(cod);
    // A nozzle the automation does not read (or no automation) is only filtered on the list.
    if (cacheBicos().SemAutomacao(bico) || !frmMain().Config.LeituraBombasAtiva) {
        if (filtreLista) filtreLista(bico);
        return;
    }
    ExibaAbastecimentosPendentes(bico, ListaFinalizados::ModoVenda, true, true, false);
}

void ControleRecebimentoPendencias::Marque(int32_t id, const QString& horaDia, const QString& total) {
    const QString prefixo = IntToStrZeros(8, id);
    for (const QString& l : Recebidos)
        if (l.startsWith(prefixo)) return;
    Recebidos << Linha(id, horaDia, total);
    escrevaContagem();
}

void ControleRecebimentoPendencias::FormClose() {
    // An empty list leaves the file as it was.
    if (!Recebidos.isEmpty()) SaveFileFromStringList(Arquivo(), Recebidos);
}
