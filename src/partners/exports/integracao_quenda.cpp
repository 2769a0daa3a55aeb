#include "partners/exports/integracao_quenda.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "partners/exports/destino_exportacao.h"
#include "partners/exports/exportacao_quenda.h"

#include <QFile>

QString IntegracaoQuenda::ArquivoConfiguracao() {
    return caminho(frmMain().PastaDados, QStringLiteral("INTEGRACAO_QUENDA.SET"));
}

void IntegracaoQuenda::FormCreate() {
    QStringList l;
    if (LeiaArquivoTexto(ArquivoConfiguracao(), l) == LeituraArquivo::Ok && l.size() >= 2) {
        Arquivo = l[0];
        Destino = l[1];
    }
}

bool IntegracaoQuenda::btnGoClick() {
    foco = Foco::Nenhum;
    GraveArquivoTexto(ArquivoConfiguracao(), Arquivo + QStringLiteral("\r\n") + Destino);
    Destino = IncluaBarraFinal(Destino);
    if (!PeriodoValido(De, Ate)) {
        MostreMensagem(QStringLiteral("Período inválido"));
        foco = Foco::De;
        return false;
    }
    if (Arquivo.trimmed().isEmpty()) {
        MostreMensagem(QStringLiteral("Informe o nome do arquivo a ser gerado."));
        foco = Foco::Arquivo;
        return false;
    }
    if (!AguardeDestinoExportacao(Destino, false)) {
        foco = Foco::Destino;
        return false;
    }
    EstadoMain& m = frmMain();
    m.MostrarStatus(QStringLiteral("Processando, aguarde..."));
    LinhasQuenda r;
    const bool lidos = MonteLinhasQuenda(DataToDiaSerial(De), DataToDiaSerial(Ate), r);
    m.MostrarStatus({});
    // A coupon whose amount or customer code would be cut is left out and named, never written wrong.
    if (!r.recusadas.isEmpty()) {
        m.SystemLog(QStringLiteral("Integração Quenda: cupons não exportados: ") + r.recusadas.join(QStringLiteral("; ")));
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rCupons não exportados (valor ou código maior que o campo):\r") +
                       r.recusadas.join(u'\r'));
    }
    bool ok = false;
    if (lidos && !r.linhas.isEmpty()) {
        const QString nome = Destino + Arquivo.trimmed() + QStringLiteral(".TXT");
        // An earlier export of that name is replaced only when the operator says so.
        const bool pode = !QFile::exists(nome) ||
                          MostreDialogoMensagem(QStringLiteral("Confirmação"),
                                                QStringLiteral("O arquivo ") + nome +
                                                    QStringLiteral(" já existe.\rDeseja substituí-lo?"),
                                                mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes;
        if (pode) {
            ok = GraveArquivoTexto(nome, r.linhas.join(QStringLiteral("\r\n")));
            if (!ok) MostreMensagem(QStringLiteral("Espaço insuficiente/erro no disco local ao salvar arquivo"));
        }
    }
    if (ok) MostreInformacao(QStringLiteral("Exportação gerada com sucesso!"));
    else MostreErro(QStringLiteral("A Integração não conseguiu processar o período informado"));
    return ok;
}
