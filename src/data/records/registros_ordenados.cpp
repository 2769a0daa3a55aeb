#include "data/records/registros_ordenados.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/records/busca.h"
#include "data/records/campos.h"
#include "data/records/diario_registros.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

int32_t chaveDe(const char* registro) { return bytesRegistro::leia<int32_t>(registro); }

OrdemRegistro ordemDaChave(int32_t chave) {
    return [chave](const char* registro) {
        const int32_t k = chaveDe(registro);
        return k < chave ? -1 : (k > chave ? 1 : 0);
    };
}

// Carries the records [de, ate) delta places (+1 or -1) from the journal's copy, a block at a
// time: the file itself is never read for the move, so a block torn by a failure is rewritten
// whole by the undo. Opening a place goes from the end down, closing one from the start up.
enum class FalhaMovimento { Nenhuma, Leitura, Escrita };
FalhaMovimento movaDoDiario(ArquivoRegistros& arquivo, const DiarioRegistros& diario, int64_t de,
                            int64_t ate, int delta) {
    const int64_t porBloco = arquivo.registrosPorBloco();
    std::vector<char> bloco;
    for (int64_t feitos = 0; feitos < ate - de;) {
        const int64_t n = std::min(porBloco, ate - de - feitos);
        const int64_t a = delta > 0 ? ate - feitos - n : de + feitos;
        bloco.resize(size_t(n * arquivo.tamanhoRegistro()));
        if (!diario.leia(a, bloco.data(), n) || !arquivo.posicione(a + delta))
            return FalhaMovimento::Leitura;
        if (!arquivo.grave(bloco.data(), n)) return FalhaMovimento::Escrita;
        feitos += n;
    }
    return FalhaMovimento::Nenhuma;
}

// Opens the place at posicao (see AbraEspacoRegistro) under the journal, which stays open for the
// caller to conclude or undo; at the end of the file nothing moves and no journal is written.
// *antes receives the record count before the move and *desfeito whether a failed move was
// taken back (otherwise the journal takes it back at the next opening).
int32_t abraEspaco(ArquivoRegistros& arquivo, DiarioRegistros& diario, int64_t posicao,
                   int64_t* antes, bool* desfeito) {
    *desfeito = true;
    *antes = -1;
    if (!arquivo.posicione(0)) return -1;
    const int64_t n = arquivo.quantidade();
    if (n < 0) return -1;
    *antes = n;
    if (posicao < 0 || posicao > n) return -2;
    if (posicao == n) return int32_t(posicao);
    if (!diario.inicie(arquivo, posicao, n)) return -2;
    const FalhaMovimento f = movaDoDiario(arquivo, diario, posicao, n, +1);
    if (f == FalhaMovimento::Nenhuma) return int32_t(posicao);
    *desfeito = diario.desfaca(arquivo);
    return f == FalhaMovimento::Escrita ? -3 : -2;
}

QString mensagemFalha(uint8_t codigo, int64_t posicao, bool noFim, const QString& texto) {
    return "(Result = " + QString::number(codigo) + ", PosicaoDeGravacao = " +
           (noFim ? QStringLiteral("EOF ") : QString()) + QString::number(posicao) + ") " + texto;
}

}  // namespace

void LogFalhaGravacaoRegistro(const QString& arquivo, const QString& mensagem) {
    const QString momento = ReturnDataAtual() + ' ' + ReturnHoraAtual();
    anexeLinhas(caminho(frmMain().PastaPrograma, "ZOZARUZAD.UVA"),
                {UpperCaseAcentuado(frmMain().NomeMaquina) + ' ' + momento,
                 "   " + UpperCaseAcentuado(arquivo), "   " + mensagem, " "});
}

namespace {

// The records go in one by one through one open of the file, held for the change from the first
// search of a place to the last record read back. The first may create the file when it is
// missing; each later one finds its place in the file as the earlier ones left it. porChave: the
// file is ordered by the key at offset 0, so a record whose key is not below the one just put at
// the end goes after it, where lugar would find it too.
template <class Lugar>
uint8_t insiraRegistrosOrdenados(const QString& nome, const std::vector<const char*>& registros, int tamanhoRegistro,
                                 bool criarSeAusente, bool comVerificacao, bool porChave, const Lugar& lugar,
                                 const std::function<void(size_t)>& aposCada) {
    using namespace ResultadoGravacao;
    Q_ASSERT(tamanhoRegistro >= 4);
    auto falhe = [&](uint8_t codigo, int64_t posicao, bool noFim, const QString& texto) {
        if (comVerificacao)
            LogFalhaGravacaoRegistro(nome, mensagemFalha(codigo, posicao, noFim, texto));
        return codigo;
    };
    if (registros.empty()) return Ok;
    const QString textoDesfazer = QStringLiteral("Erro ao desfazer a abertura de espaço para o registro");

    AcessoArquivosRegistro& acesso = acessoArquivosRegistro();
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> arquivo = acesso.abra(nome, tamanhoRegistro, ModoAbertura::Mudanca, &falha);
    bool criado = false;
    if (!arquivo) {
        if (falha != FalhaAbertura::Ausente) {
            // There but out of reach: creating it anew would wipe its records.
            if (!criarSeAusente)
                return falhe(CriacaoNegada, 0, false,
                             "Arquivo NAO encontrado. REWRITE negado via parametro \"RewriteNotAllowed\"");
            return falhe(ErroCriacao, 0, false,
                         "Arquivo existente NAO pode ser aberto. REWRITE negado para preservar os registros");
        }
        if (!criarSeAusente)
            return falhe(CriacaoNegada, 0, false,
                         "Arquivo NAO encontrado. REWRITE negado via parametro \"RewriteNotAllowed\"");
        arquivo = acesso.crieNovo(nome, tamanhoRegistro);
        if (arquivo) {
            criado = true;
        } else {
            // Another station may have created it meanwhile.
            arquivo = acesso.abra(nome, tamanhoRegistro, ModoAbertura::Mudanca, &falha);
            if (!arquivo)
                return falhe(ErroCriacao, 0, false,
                             "Arquivo NAO encontrado. Erro no REWRITE para criação do arquivo");
        }
    }

    // From the search of the place to the record read back, the file is this writer's alone:
    // readers wait rather than see records on the move, and no other writer moves them meanwhile.
    if (!arquivo->tomeParaMudanca())
        return falhe(ErroAberturaEspaco, 0, false, "Arquivo em uso por outra estação: registro não gravado");

    std::vector<char> lido(comVerificacao ? size_t(tamanhoRegistro) : 0);
    // The records in the file once the last one went to its end; -1 when that is not known.
    int64_t fimConhecido = -1;
    int32_t chaveNoFim = 0;
    for (size_t i = 0; i < registros.size(); ++i) {
        const char* registro = registros[i];
        int64_t posicao = 0;
        bool noFim = false;
        if (criado && i == 0) {
            noFim = true;
            if (!arquivo->grave(registro)) {
                arquivo.reset();
                acesso.remova(nome);  // it was ours and empty: back to missing
                return falhe(ErroEscrita, 0, false,
                             "Arquivo NAO encontrado. Erro no WRITE para criação do arquivo");
            }
        } else {
            const int32_t p = fimConhecido >= 0 && chaveDe(registro) >= chaveNoFim ? int32_t(fimConhecido)
                                                                                   : lugar(*arquivo, registro);
            if (p < 0) {
                // The place is unknown: only an empty file may take the record, at 0; appending it
                // to a file with records would break their order.
                if (arquivo->quantidade() != 0)
                    return falhe(ErroAberturaEspaco, p, false,
                                 "Erro NewPosition_Sorted ao abrir espaço para o registro");
                posicao = 0;
                noFim = true;
                if (!arquivo->posicione(0))
                    return falhe(ErroPosicionamento, 0, true, "Erro SEEK ao salvar registro");
                if (!arquivo->grave(registro)) {
                    arquivo->trunque(0);
                    return falhe(ErroEscrita, 0, true, "Erro WRITE ao salvar registro");
                }
            } else {
                posicao = p;
                int64_t antes = 0;
                bool desfeito = true;
                DiarioRegistros diario(arquivo->nome(), tamanhoRegistro);
                if (abraEspaco(*arquivo, diario, posicao, &antes, &desfeito) < 0) {
                    const uint8_t r = falhe(ErroAberturaEspaco, posicao, false,
                                            "Erro NewPosition_Sorted ao abrir espaço para o registro");
                    if (!desfeito) falhe(ErroAberturaEspaco, posicao, false, textoDesfazer);
                    return r;
                }
                noFim = posicao == antes;
                // Without a journal the record goes at the end, where a failure leaves at most a
                // torn tail that is cut away.
                auto desfaca = [&] {
                    return diario.aberto() ? diario.desfaca(*arquivo) : arquivo->trunque(antes);
                };
                const bool posicionou = arquivo->posicione(posicao);
                if (!posicionou || !arquivo->grave(registro)) {
                    const uint8_t r =
                        posicionou
                            ? falhe(ErroEscrita, posicao, false,
                                    "Erro WRITE no espaço aberto para o novo registro")
                            : falhe(ErroPosicionamento, posicao, false,
                                    "Erro SEEK para posicionar no espaço aberto para o novo registro");
                    if (!desfaca()) falhe(r, posicao, false, textoDesfazer);
                    return r;
                }
                if (diario.aberto() && !diario.conclua(*arquivo)) {
                    const uint8_t r = falhe(ErroEscrita, posicao, false,
                                            "Erro WRITE no espaço aberto para o novo registro");
                    if (!desfaca()) falhe(r, posicao, false, textoDesfazer);
                    return r;
                }
            }
        }

        if (comVerificacao) {
            if (!arquivo->posicione(posicao))
                return falhe(ErroVerificacao, posicao, false, "VERIFY: Erro SEEK ao posicionar no novo registro");
            if (!arquivo->leia(lido.data()))
                return falhe(ErroVerificacao, posicao, false, "VERIFY: Erro READ ao ler novo registro");
            if (chaveDe(lido.data()) != chaveDe(registro))
                return falhe(RegistroDiferente, posicao, false,
                             "VERIFY: Registro lido (" + QString::number(chaveDe(lido.data())) +
                                 ") diferente do registro gravado (" + QString::number(chaveDe(registro)) + ")");
        }
        if (porChave && noFim) {
            fimConhecido = posicao + 1;
            chaveNoFim = chaveDe(registro);
        } else {
            fimConhecido = -1;
        }
        if (aposCada) aposCada(i);
    }
    return Ok;
}

}  // namespace

uint8_t insiraRegistroOrdenado(const QString& nome, const char* registro, int tamanhoRegistro,
                               bool criarSeAusente, bool comVerificacao,
                               const std::function<int32_t(ArquivoRegistros&)>& lugar) {
    return insiraRegistrosOrdenados(nome, {registro}, tamanhoRegistro, criarSeAusente, comVerificacao, false,
                                    [&lugar](ArquivoRegistros& a, const char*) { return lugar(a); }, {});
}

uint8_t GraveRegistrosOrdenados(const QString& arquivo, const std::vector<const char*>& registros,
                                int tamanhoRegistro, bool criarSeAusente, const std::function<void(size_t)>& aposCada) {
    return insiraRegistrosOrdenados(
        arquivo, registros, tamanhoRegistro, criarSeAusente, true, true,
        [](ArquivoRegistros& a, const char* registro) { return NewPosition_Sorted(a, chaveDe(registro)); }, aposCada);
}

uint8_t GraveRegistroOrdenado(const QString& arquivo, const char* registro, int tamanhoRegistro,
                              bool criarSeAusente) {
    const int32_t chave = chaveDe(registro);
    return insiraRegistroOrdenado(arquivo, registro, tamanhoRegistro, criarSeAusente, true,
                                  [chave](ArquivoRegistros& a) { return NewPosition_Sorted(a, chave); });
}

uint8_t GraveRegistroOrdenadoNoDisco(const QString& arquivo, const char* registro, int tamanhoRegistro,
                                     bool criarSeAusente) {
    const bool novo = !QFileInfo::exists(arquivo);
    if (const uint8_t r = GraveRegistroOrdenado(arquivo, registro, tamanhoRegistro, criarSeAusente)) return r;
    if (!SincronizeArquivoRegistros(arquivo, tamanhoRegistro) || (novo && !SincronizePastaDoArquivo(arquivo)))
        return ResultadoGravacao::ErroEscrita;
    return ResultadoGravacao::Ok;
}

int32_t BusqueRegistroPorChave(ArquivoRegistros& arquivo, int32_t chave, char* registro) {
    return busquePrimeiro(arquivo, ordemDaChave(chave), registro);
}

int32_t NewPosition_Sorted(ArquivoRegistros& arquivo, int32_t chave) {
    return lugarApos(arquivo, ordemDaChave(chave));
}

int32_t PosicaoAposChave(ArquivoRegistros& arquivo, int32_t chave) {
    return posicaoAposSequencia(arquivo, ordemDaChave(chave));
}

int32_t AbraEspacoRegistro(ArquivoRegistros& arquivo, int32_t posicao) {
    if (!arquivo.tomeParaMudanca()) return -2;
    int64_t antes = 0;
    bool desfeito = true;
    DiarioRegistros diario(arquivo.nome(), arquivo.tamanhoRegistro());
    const int32_t r = abraEspaco(arquivo, diario, posicao, &antes, &desfeito);
    if (r < 0 || !diario.aberto() || diario.conclua(arquivo)) return r;
    diario.desfaca(arquivo);
    return -3;
}

int8_t ExcluaRegistroPorPosicao(int32_t registro, const QString& arquivo, int tamanhoRegistro) {
    if (registro < 0) return -3;
    AcessoArquivosRegistro& acesso = acessoArquivosRegistro();
    std::unique_ptr<ArquivoRegistros> a = acesso.abra(arquivo, tamanhoRegistro, ModoAbertura::Mudanca, nullptr);
    if (!a || !a->tomeParaMudanca()) return -1;
    const int64_t n = a->quantidade();
    if (n < 0) return -1;
    if (registro >= n) return -3;
    if (n == 1) {
        a.reset();
        return acesso.remova(arquivo) ? 1 : -1;
    }
    if (registro == n - 1) return a->trunque(registro) ? 1 : -1;

    DiarioRegistros diario(a->nome(), tamanhoRegistro);
    if (!diario.inicie(*a, registro, n)) return -1;
    if (movaDoDiario(*a, diario, registro + 1, n, -1) == FalhaMovimento::Nenhuma &&
        a->trunque(n - 1) && diario.conclua(*a))
        return 1;
    diario.desfaca(*a);  // when that fails too, the next opening takes the change back
    return -1;
}

QString ProblemaArquivoOrdenado(const QString& arquivo, int tamanhoRegistro) {
    const QFileInfo info(arquivo);
    if (!info.exists() || tamanhoRegistro <= 0) return {};
    if (const int64_t sobra = info.size() % tamanhoRegistro; sobra != 0)
        return QStringLiteral("tem %1 byte(s) além do último registro inteiro de %2 bytes (arquivo cortado ou de "
                              "outro conteúdo)")
            .arg(sobra)
            .arg(tamanhoRegistro);
    auto f = abraArquivoRegistros(arquivo, tamanhoRegistro, ModoAbertura::Leitura);
    if (!f) return QStringLiteral("não pôde ser aberto para leitura");
    const int64_t total = f->quantidade();
    if (total < 0 || !f->posicione(0)) return QStringLiteral("não pôde ser lido");
    constexpr int64_t Bloco = 512;
    std::vector<char> dados(size_t(Bloco * tamanhoRegistro));
    int32_t anterior = 0;
    for (int64_t inicio = 0; inicio < total; inicio += Bloco) {
        const int64_t n = std::min(Bloco, total - inicio);
        if (!f->leia(dados.data(), n)) return QStringLiteral("não pôde ser lido");
        for (int64_t i = 0; i < n; ++i) {
            const int32_t chave = bytesRegistro::leia<int32_t>(dados.data() + i * tamanhoRegistro);
            if (inicio + i > 0 && chave < anterior)
                return QStringLiteral("tem o registro %1 fora de ordem (código %2 depois de %3): arquivo de outro "
                                      "conteúdo ou danificado")
                    .arg(inicio + i + 1)
                    .arg(chave)
                    .arg(anterior);
            anterior = chave;
        }
    }
    return {};
}
