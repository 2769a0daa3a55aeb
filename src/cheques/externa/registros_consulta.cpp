#include "cheques/externa/registros_consulta.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/busca.h"
#include "data/records/registros_ordenados.h"

#include <QDir>
#include <QFile>

namespace {

// The check parameters of the kept answers, the same for writing and reading.
constexpr int ParametroRespostaP1 = 61;
constexpr int ParametroRespostaP2 = 92;

const char* const TravaCodigos = "W6169256";

int sinal64(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

uint8_t graveIndiceDocumento(const RegIndiceConsultaCPF& entrada) {
    const int64_t chave = entrada.leia<"CPFCNPJ">().bruto();
    return insiraRegistroOrdenado(ArquivoConsultas("CPF"), entrada.dados(), RegIndiceConsultaCPF::Tamanho, true,
                                  false, [chave](ArquivoRegistros& a) {
                                      return lugarApos(a, [chave](const char* r) {
                                          return sinal64(bytesRegistro::leia<int64_t>(r), chave);
                                      });
                                  });
}

}  // namespace

QString ArquivoConsultas(const char* extensao) {
    return caminho(frmMain().PastaPDV, QStringLiteral("W6169256.") + QLatin1String(extensao));
}

QString PastaConsultas() {
    const QString pasta = caminho(frmMain().PastaDados, QStringLiteral("W6169256/"));
    QDir().mkpath(pasta);
    return pasta;
}

QString ArquivoRespostaConsulta(int32_t codigo) {
    return caminho(PastaConsultas(), IntToStrZeros(8, codigo) + QStringLiteral(".CONS"));
}

int32_t ProximoCodigoConsulta() {
    std::unique_ptr<ArquivoRegistros> a =
        abraArquivoRegistros(ArquivoConsultas("DAT"), RegConsultaCheque::Tamanho, ModoAbertura::Leitura);
    if (!a) return 1;
    const int64_t n = a->quantidade();
    RegConsultaCheque r;
    if (n <= 0 || !a->posicione(n - 1) || !a->leia(r.dados())) return 1;
    int32_t codigo = r.leia<"CODIGO">() + 1;
    while (BusqueRegistroPorChave(*a, codigo, r) >= 0) ++codigo;
    return codigo;
}

int GraveConsulta(RegConsultaCheque registro) {
    registro.grave<"VEICULO">(PrimeiraLetraMaiuscula(registro.leia<"VEICULO">()));
    if (GraveRegistroOrdenado(ArquivoConsultas("DAT"), registro, true) != ResultadoGravacao::Ok)
        return ResultadoGravacaoConsulta::ErroRegistro;
    RegIndiceConsultaData data;
    data.grave<"DATA">(registro.leia<"DATA">());
    data.grave<"CODIGO">(registro.leia<"CODIGO">());
    if (GraveRegistroOrdenado(ArquivoConsultas("IDX"), data, true) != ResultadoGravacao::Ok)
        return ResultadoGravacaoConsulta::ErroIndiceData;
    RegIndiceConsultaCPF documento;
    documento.grave<"CPFCNPJ">(registro.leia<"CPFCNPJ">());
    documento.grave<"CODIGO">(registro.leia<"CODIGO">());
    if (graveIndiceDocumento(documento) != ResultadoGravacao::Ok) return ResultadoGravacaoConsulta::ErroIndiceDocumento;
    return ResultadoGravacaoConsulta::Ok;
}

bool LeiaConsulta(int32_t codigo, RegConsultaCheque& registro) {
    std::unique_ptr<ArquivoRegistros> a =
        abraArquivoRegistros(ArquivoConsultas("DAT"), RegConsultaCheque::Tamanho, ModoAbertura::Leitura);
    if (!a || BusqueRegistroPorChave(*a, codigo, registro) < 0) return false;
    return registro.leia<"CODIGO">() == codigo;
}

int RegistreConsulta(RegConsultaCheque& registro, const QString* resposta, bool* respostaGravada, int32_t& codigo) {
    codigo = 0;
    OpcoesTravaRede opcoes;
    opcoes.pasta = frmMain().PastaPDV;
    opcoes.aguardar = true;
    TravaArquivoControle trava(QLatin1String(TravaCodigos), opcoes);
    if (!trava) return ResultadoGravacaoConsulta::ErroTrava;
    codigo = ProximoCodigoConsulta();
    registro.grave<"CODIGO">(codigo);
    if (resposta) {
        const bool gravada = SalveRespostaConsulta(codigo, *resposta);
        if (respostaGravada) *respostaGravada = gravada;
    }
    return GraveConsulta(registro);
}

bool SalveRespostaConsulta(int32_t codigo, const QString& resposta) {
    return SalveListaComControle({resposta}, ArquivoRespostaConsulta(codigo), ParametroRespostaP1, ParametroRespostaP2);
}

LeituraResposta LeiaRespostaConsulta(int32_t codigo, QString& resposta) {
    resposta.clear();
    const QString arquivo = ArquivoRespostaConsulta(codigo);
    if (!QFile::exists(arquivo)) return LeituraResposta::Ausente;
    QStringList linhas;
    if (!CarregueListaComControle(arquivo, linhas, ParametroRespostaP1, ParametroRespostaP2))
        return LeituraResposta::Violada;
    if (linhas.isEmpty()) return LeituraResposta::Ausente;
    resposta = linhas.first();
    return LeituraResposta::Lida;
}

int64_t QuantidadeIndiceConsultas() {
    std::unique_ptr<ArquivoRegistros> a =
        abraArquivoRegistros(ArquivoConsultas("IDX"), RegIndiceConsultaData::Tamanho, ModoAbertura::Leitura);
    return a ? a->quantidade() : 0;
}

bool LeiaIndiceConsulta(int64_t posicao, RegIndiceConsultaData& entrada) {
    std::unique_ptr<ArquivoRegistros> a =
        abraArquivoRegistros(ArquivoConsultas("IDX"), RegIndiceConsultaData::Tamanho, ModoAbertura::Leitura);
    return a && posicao >= 0 && a->posicione(posicao) && a->leia(entrada.dados());
}
