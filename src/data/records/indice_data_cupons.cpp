#include "data/records/indice_data_cupons.h"
#include "common/texto.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/ordenacao.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/campos.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// The coupon header's fields this routine reads and repairs (CUPOM.DAT, 344-byte records).
constexpr int TamanhoCupom = 344;
constexpr int Indexfield = 0;
constexpr int Data = 4;             // string[10], "DD/MM/YYYY"
constexpr int DataMovimento = 256;  // string[6], the day number as text
constexpr int NumeroReducao = 263;  // string[4]
constexpr int IdCopia = 268;
constexpr int TamanhoEntrada = 16;


QString comContato(const QString& texto) {
    return texto + Utf8(" Entre em contato com a Pemu Sistemas para maiores informações!");
}

}  // namespace

bool RecriarIndiceDataCupons(const std::function<void(int)>& barra) {
    const QString pasta = frmMain().PastaPDV;
    const QString indice = encontreArquivo(pasta, QStringLiteral("CUPOM.DTM"));
    const QString cupons = encontreArquivo(pasta, QStringLiteral("CUPOM.DAT"));
    if (QFileInfo::exists(indice)) ApagueArquivo(indice);
    const QString erroLeitura = comContato(Utf8("Erro de leitura em disco no arquivo CUPOM.DAT!"));

    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> arquivo =
        abraArquivoRegistros(cupons, TamanhoCupom, ModoAbertura::LeituraEscrita, &falha);
    if (!arquivo) {
        if (falha == FalhaAbertura::Ausente) return true;
        // A file that is there but out of reach would leave the index without its coupons.
        MostreErro(erroLeitura);
        return false;
    }
    QStringList entradas;
    const int64_t n = arquivo->quantidade();
    if (n < 0) {
        MostreErro(erroLeitura);
        return false;
    }
    const int64_t porBloco = arquivo->registrosPorBloco();
    std::vector<char> bloco;
    for (int64_t feitos = 0; feitos < n;) {
        const int64_t k = std::min(porBloco, n - feitos);
        bloco.resize(size_t(k * TamanhoCupom));
        if (!arquivo->posicione(feitos) || !arquivo->leia(bloco.data(), k)) {
            MostreErro(erroLeitura);
            return false;
        }
        for (int64_t i = 0; i < k; ++i) {
            char* r = bloco.data() + i * TamanhoCupom;
            if (TextoToInteiro(bytesRegistro::leiaTexto(r + DataMovimento, 6)) <= 0) {
                const int32_t dia = DataToDiaSerial(bytesRegistro::leiaTexto(r + Data, 10));
                bytesRegistro::graveTexto(r + DataMovimento, 6, QString::number(dia).left(6));
                bytesRegistro::graveTexto(r + NumeroReducao, 4, QStringLiteral("0"));
                if (!arquivo->posicione(feitos + i)) {
                    MostreErro(comContato(Utf8("Erro SEEK de leitura em disco no arquivo CUPOM.DAT!")));
                    return false;
                }
                if (!arquivo->grave(r)) {
                    MostreErro(comContato(Utf8("Erro de gravação em disco no arquivo CUPOM.DAT!")));
                    return false;
                }
            }
            entradas << JunteCamposDelimitados(
                DelimitadorCampos,
                {IntToStrZeros(8, TextoToInteiro(bytesRegistro::leiaTexto(r + DataMovimento, 6))),
                 IntToStrZeros(8, bytesRegistro::leia<int32_t>(r + Indexfield)),
                 bytesRegistro::leiaTexto(r + NumeroReducao, 4),
                 QString::number(bytesRegistro::leia<int32_t>(r + IdCopia))});
            barra(int((feitos + i + 1) * 100 / n) / 2);
        }
        feitos += k;
    }
    if (!arquivo->sincronize()) {
        MostreErro(comContato(Utf8("Erro de gravação em disco no arquivo CUPOM.DAT!")));
        return false;
    }
    arquivo.reset();
    if (entradas.isEmpty()) return true;

    std::unique_ptr<ArquivoRegistros> dtm = acessoArquivosRegistro().crieNovo(indice, TamanhoEntrada);
    if (!dtm) {
        MostreErro(comContato(Utf8("Erro de criação em disco do arquivo CUPOM.DTM!")));
        return false;
    }
    std::sort(entradas.begin(), entradas.end(),
              [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    std::vector<char> saida(size_t(entradas.size()) * TamanhoEntrada);
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        QStringList campos;
        SepareCampos(DelimitadorCampos, entradas[i], campos);
        for (int c = 0; c < 4; ++c)
            bytesRegistro::grave<int32_t>(saida.data() + i * TamanhoEntrada + c * 4, TextoToInteiro(campos.value(c)));
    }
    const int64_t total = entradas.size();
    for (int64_t feitos = 0; feitos < total;) {
        const int64_t k = std::min(dtm->registrosPorBloco(), total - feitos);
        if (!dtm->posicione(feitos) || !dtm->grave(saida.data() + feitos * TamanhoEntrada, k)) {
            MostreErro(comContato(Utf8("Erro de gravação em disco no arquivo CUPOM.DTM!")));
            return false;
        }
        feitos += k;
        barra(50 + int(feitos * 100 / total) / 2);
    }
    if (!dtm->sincronize()) {
        MostreErro(comContato(Utf8("Erro de gravação em disco no arquivo CUPOM.DTM!")));
        return false;
    }
    return true;
}

bool AtualizacaoAutomaticaIndiceDataCupons() {
    EstadoMain& e = frmMain();
    const QString marcador = encontreArquivo(e.PastaDados, QStringLiteral("AAUT_002.OK"));
    if (QFileInfo::exists(marcador)) return true;
    e.ProcessandoAbrir(Utf8("ATUALIZAÇÃO AUTOMÁTICA - AGUARDE:\rConfigurando novos campos no banco de dados, aguarde..."));
    const bool ok = RecriarIndiceDataCupons([&e](int posicao) { e.ProcessandoProgresso(posicao); });
    e.ProcessandoFechar();
    if (!ok) return false;
    GraveArquivoTexto(marcador, ReturnDataAtual() + QStringLiteral(" - ") + ReturnHoraAtual());
    return true;
}
