#include "registry/ponto/ponto.h"

#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "data/records/busca.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/escolhas.h"

namespace {

IdentificacaoPonto& identificacao() {
    static IdentificacaoPonto instalada;
    return instalada;
}

}  // namespace

int TamanhoRegistroPonto() { return RegPonto::Tamanho; }
bool SalveVersaoPonto() { return GraveVersaoArquivo(ArquivoPDV("W6169164.BD"), RegPonto::Tamanho); }
int32_t LeiaVersaoPonto() { return LeiaVersaoArquivo(ArquivoPDV("W6169164.BD")); }

int32_t RegistrePonto(int32_t codigoPemuFuncionario, int tipo) {
    const QString arquivo = ArquivoPDV(ArquivoPonto);
    const int32_t ultima = UltimaChave(arquivo, RegPonto::Tamanho);
    if (ultima < 0 && ultima != -3) return -1;
    const QDateTime agora = relogio().agora();
    RegPonto p;
    p.grave<"INDEXFIELD">(std::max(ultima, 0) + 1);
    p.grave<"DATA">(DataToDiaSerial(agora.toString(QStringLiteral("dd/MM/yyyy"))));
    p.grave<"HORA">(agora.time().msecsSinceStartOfDay() / 1000);
    p.grave<"FUNCIONARIO">(codigoPemuFuncionario);
    p.grave<"TIPO">(tipo);
    p.grave<"FOTO">(-1);
    if (GraveRegistroOrdenado(arquivo, p, true) != ResultadoGravacao::Ok) return -1;
    RegIndicePonto e;
    e.grave<"DATA">(p.leia<"DATA">());
    e.grave<"INDEXFIELD">(p.chave());
    // The entry is kept even when its index line fails: the index is only the way to it by day.
    if (GraveRegistroOrdenado(ArquivoPDV(ArquivoIndicePonto), e, true) != ResultadoGravacao::Ok)
        frmMain().SystemLog("Erro ao gravar o índice do ponto do funcionário (registro " +
                            QString::number(p.chave()) + ").");
    return p.chave();
}

QList<RegPonto> ListeRegistrosPonto(int32_t primeiroDia, int32_t ultimoDia) {
    QList<RegPonto> registros;
    std::unique_ptr<ArquivoRegistros> indice =
        abraArquivoRegistros(ArquivoPDV(ArquivoIndicePonto), RegIndicePonto::Tamanho, ModoAbertura::Leitura);
    if (!indice) return registros;
    const QString erro = "Erro de leitura em disco no arquivo " + frmMain().PastaPDV +
                         "W6169164.IDX! Tecle ENTER para continuar.";
    RegIndicePonto e;
    int64_t i = busquePrimeiro(
        *indice,
        [&](const char* r) {
            const int32_t dia = bytesRegistro::leia<int32_t>(r);
            return dia < primeiroDia ? -1 : (dia > ultimoDia ? 1 : 0);
        },
        e.dados());
    if (i == -3) MostreMensagem(erro);
    const int64_t n = indice->quantidade();
    for (; i >= 0 && i < n; ++i) {
        if (!indice->posicione(i) || !indice->leia(e.dados())) {
            MostreMensagem(erro);
            continue;
        }
        if (e.leia<"DATA">() > ultimoDia) break;
        RegPonto p;
        if (LeiaPorChave(ArquivoPDV(ArquivoPonto), e.leia<"INDEXFIELD">(), p) >= 0 && !p.leia<"DELETED">())
            registros << p;
    }
    return registros;
}

void InstaleIdentificacaoPonto(IdentificacaoPonto nova) { identificacao() = std::move(nova); }
bool IdentificacaoPontoInstalada() { return bool(identificacao()); }

void ExibaPontoPDV() {
    if (!identificacao()) {
        TfrmMyTimerDialog::MostreAtencao(
            QStringLiteral("ATENÇÃO\r\rA identificação de funcionários não está disponível neste PDV!"));
        return;
    }
    FuncionarioPonto funcionario;
    if (!identificacao()(funcionario)) return;
    const int escolha = EscolhaNaLista(QStringLiteral("Ponto do funcionário - ") + funcionario.Nome,
                                       {QStringLiteral("ENTRADA"), QStringLiteral("SAÍDA")}, 0);
    if (escolha < 0) return;
    const int tipo = escolha == 0 ? TipoPonto::Entrada : TipoPonto::Saida;
    if (RegistrePonto(funcionario.CodigoPemu, tipo) < 0) {
        MostreMensagem(QStringLiteral("ERRO ao gravar o registro de ponto! Tecle ENTER para continuar."));
        return;
    }
    TfrmMyTimerDialog::MostreInformacao((tipo == TipoPonto::Entrada ? QStringLiteral("ENTRADA")
                                                                    : QStringLiteral("SAÍDA")) +
                                        " registrada para " + funcionario.Nome + " às " +
                                        relogio().agora().toString(QStringLiteral("HH:mm:ss")) + ".");
}
