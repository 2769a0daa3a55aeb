#include "registry/arquivos_cadastros.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/estado_pasta.h"
#include "common/valores.h"
#include "data/records/estampas.h"
#include "data/records/registros_ordenados.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

QString ArquivoDados(const QString& nome) { return encontreArquivo(frmMain().PastaDados, nome); }

QString ArquivoPDV(const QString& nome) { return encontreArquivo(frmMain().PastaPDV, nome); }

QString CaminhoDados(const QString& nome) { return caminho(frmMain().PastaDados, nome); }

QString CaminhoDados(const char* nome) {
    struct Feito {
        const char* nome;
        QString pasta, caminho;
    };
    thread_local std::vector<Feito> feitos;
    const QString& pasta = frmMain().PastaDados;
    for (Feito& f : feitos)
        if (f.nome == nome) {
            if (f.pasta != pasta) f = {nome, pasta, caminho(pasta, QString::fromUtf8(nome))};
            return f.caminho;
        }
    feitos.push_back({nome, pasta, caminho(pasta, QString::fromUtf8(nome))});
    return feitos.back().caminho;
}

namespace {

// The name in another case each name given was last opened by: the folder is searched again only
// when that name is gone too. The name as given is always tried first, so a file made later in
// the given case is the one read.
std::mutex& mutexOutrosNomes() {
    static std::mutex m;
    return m;
}

std::map<QString, QString>& outrosNomesCadastros() {
    static std::map<QString, QString> nomes;
    return nomes;
}

// Files a reader found missing in every case, under the state of their folder then: while the
// folder is unchanged (no entry made, removed or renamed) the file is still missing, and a look
// at the folder answers.
using Ausencia = EstadoPasta;

std::mutex& mutexAusentes() {
    static std::mutex m;
    return m;
}

std::map<QString, Ausencia>& ausentes() {
    static std::map<QString, Ausencia> a;
    return a;
}

bool estadoPasta(const QString& arquivo, Ausencia& estado) {
    const qsizetype barra = arquivo.lastIndexOf(QLatin1Char('/'));
    const QString pasta = barra < 0 ? QStringLiteral(".") : arquivo.left(barra + 1);
    estado = VejaPasta(QFile::encodeName(pasta));
    return estado.visto();
}

}  // namespace

std::unique_ptr<ArquivoRegistros> AbraCadastro(const QString& arquivo, int tamanhoRegistro, ModoAbertura modo,
                                               FalhaAbertura* falha) {
    const bool leitura = modo == ModoAbertura::Leitura;
    if (leitura) {
        std::lock_guard<std::mutex> trava(mutexAusentes());
        const auto it = ausentes().find(arquivo);
        if (it != ausentes().end()) {
            Ausencia agora;
            if (estadoPasta(arquivo, agora) && agora == it->second) {
                if (falha) *falha = FalhaAbertura::Ausente;
                return nullptr;
            }
            ausentes().erase(it);
        }
    }
    FalhaAbertura f = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, tamanhoRegistro, modo, &f);
    // The folder's state is taken before the file is looked for in every case: a file made after
    // it changes the folder.
    Ausencia pasta;
    const bool comPasta = leitura && !a && f == FalhaAbertura::Ausente && estadoPasta(arquivo, pasta);
    if (comPasta) a = abraArquivoRegistros(arquivo, tamanhoRegistro, modo, &f);
    if (!a && f == FalhaAbertura::Ausente) {
        QString outro;
        {
            std::lock_guard<std::mutex> trava(mutexOutrosNomes());
            const auto it = outrosNomesCadastros().find(arquivo);
            if (it != outrosNomesCadastros().end()) outro = it->second;
        }
        if (!outro.isEmpty()) a = abraArquivoRegistros(outro, tamanhoRegistro, modo, &f);
        if (!a && f == FalhaAbertura::Ausente) {
            outro = encontreArquivo(arquivo);
            if (outro != arquivo) a = abraArquivoRegistros(outro, tamanhoRegistro, modo, &f);
            if (a) {
                std::lock_guard<std::mutex> trava(mutexOutrosNomes());
                outrosNomesCadastros()[arquivo] = outro;
            }
        }
    }
    if (comPasta && !a && f == FalhaAbertura::Ausente && PastaAssentada(pasta)) {
        std::lock_guard<std::mutex> trava(mutexAusentes());
        ausentes()[arquivo] = pasta;
    }
    if (falha) *falha = f;
    return a;
}

int32_t LeiaVersaoArquivo(const QString& arquivoBD) { return LeiaEstampa(arquivoBD); }

bool GraveVersaoArquivo(const QString& arquivoBD, int tamanhoRegistro) { return GraveEstampa(arquivoBD, tamanhoRegistro); }

FimVarredura VarraArquivo(const QString& arquivo, int tamanhoRegistro,
                          const std::function<bool(const char*, int64_t)>& visite) {
    return VarraTrecho(arquivo, tamanhoRegistro, 0, std::numeric_limits<int64_t>::max(), visite);
}

FimVarredura VarraTrecho(const QString& arquivo, int tamanhoRegistro, int64_t de, int64_t ate,
                         const std::function<bool(const char*, int64_t)>& visite) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo, tamanhoRegistro);
    if (!a) return FimVarredura::SemArquivo;
    const int64_t quantidade = a->quantidade();
    if (quantidade < 0) return FimVarredura::ErroLeitura;
    const int64_t total = std::min(quantidade, ate);
    const int64_t porBloco = a->registrosPorBloco();
    std::vector<char> bloco(size_t(std::max<int64_t>(0, std::min(total - de, porBloco))) * size_t(tamanhoRegistro));
    for (int64_t inicio = std::max<int64_t>(de, 0); inicio < total; inicio += porBloco) {
        const int64_t n = std::min(porBloco, total - inicio);
        if (!a->posicione(inicio) || !a->leia(bloco.data(), n)) return FimVarredura::ErroLeitura;
        for (int64_t i = 0; i < n; ++i)
            if (visite(bloco.data() + i * tamanhoRegistro, inicio + i)) return FimVarredura::Encontrado;
    }
    // A file cut inside its last record was damaged: say so rather than pass over the tail.
    if (total == quantidade && QFileInfo(encontreArquivo(arquivo)).size() % tamanhoRegistro != 0)
        return FimVarredura::ErroLeitura;
    return FimVarredura::FimDoArquivo;
}

namespace {

int32_t resultadoBusca(int32_t busca) {
    switch (busca) {
    case -1: return LeituraChave::Ausente;
    case -2: return LeituraChave::ErroPosicao;
    default: return LeituraChave::ErroLeitura;
    }
}

}  // namespace

int64_t PrimeiroDaChaveNoLugar(ArquivoRegistros& a, int64_t lugar, int32_t chave, char* registro) {
    const int tamanho = a.tamanhoRegistro();
    const int64_t n = a.quantidade();
    if (lugar < 0 || lugar >= n) return -1;
    const int64_t inicio = lugar == 0 ? 0 : lugar - 1;
    std::vector<char> lidos(static_cast<size_t>(tamanho) * 2);
    if (!a.posicione(inicio) || !a.leia(lidos.data(), lugar - inicio + 1)) return -1;
    const char* r = lidos.data() + (lugar - inicio) * tamanho;
    if (bytesRegistro::leia<int32_t>(r) != chave) return -1;
    if (lugar > 0 && bytesRegistro::leia<int32_t>(lidos.data()) == chave) return -1;
    std::copy_n(r, tamanho, registro);
    return lugar;
}

namespace {

// The record of the key at the place its number gives (the last record for a greater number).
int32_t busqueNoLugarDaChave(ArquivoRegistros& a, int32_t chave, char* registro) {
    const int64_t n = a.quantidade();
    if (chave < 1 || n < 1) return -1;
    return int32_t(PrimeiroDaChaveNoLugar(a, std::min<int64_t>(chave - 1, n - 1), chave, registro));
}

}  // namespace

int32_t LeiaPorChave(const QString& arquivo, int tamanhoRegistro, int32_t chave, char* registro) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo, tamanhoRegistro);
    if (!a) return LeituraChave::SemArquivo;
    return LeiaPorChave(*a, chave, registro);
}

int32_t LeiaPorChave(ArquivoRegistros& a, int32_t chave, char* registro) {
    const int32_t noLugar = busqueNoLugarDaChave(a, chave, registro);
    if (noLugar >= 0) return noLugar;
    const int32_t posicao = BusqueRegistroPorChave(a, chave, registro);
    if (posicao < 0) return resultadoBusca(posicao);
    if (bytesRegistro::leia<int32_t>(registro) != chave) return LeituraChave::ChaveDiferente;
    return posicao;
}

int32_t RegraveRegistro(const QString& arquivo, int tamanhoRegistro, int32_t chave,
                        const std::function<bool(char*)>& altere) {
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, tamanhoRegistro);
    if (!a) return LeituraChave::SemArquivo;
    // Readers never meet the record half rewritten, and no insert moves it between the search
    // and the write.
    if (!a->tomeParaMudanca()) return LeituraChave::SemArquivo;
    std::vector<char> registro(static_cast<size_t>(tamanhoRegistro));
    const int32_t posicao = BusqueRegistroPorChave(*a, chave, registro.data());
    if (posicao < 0) return resultadoBusca(posicao);
    if (bytesRegistro::leia<int32_t>(registro.data()) != chave) return LeituraChave::ChaveDiferente;
    if (!altere(registro.data())) return LeituraChave::Ausente;
    if (!a->posicione(posicao)) return LeituraChave::ErroPosicao;
    if (!a->grave(registro.data())) return LeituraChave::ErroEscrita;
    return posicao;
}

uint8_t GraveRegistroCadastro(const QString& arquivo, const char* registro, int tamanhoRegistro) {
    const int32_t chave = bytesRegistro::leia<int32_t>(registro);
    const int32_t r = RegraveRegistro(arquivo, tamanhoRegistro, chave, [&](char* guardado) {
        std::copy_n(registro, tamanhoRegistro, guardado);
        return true;
    });
    if (r >= 0) return ResultadoGravacao::Ok;
    switch (r) {
    case LeituraChave::Ausente:
    case LeituraChave::SemArquivo: return GraveRegistroOrdenado(arquivo, registro, tamanhoRegistro, true);
    case LeituraChave::ErroPosicao: return ResultadoGravacao::ErroPosicionamento;
    case LeituraChave::ErroEscrita: return ResultadoGravacao::ErroEscrita;
    default: return ResultadoGravacao::ErroAberturaEspaco;
    }
}

namespace {

// The first record of every block of a large sorted file, kept per file name while the file's
// version stays: a search then reads one block instead of halving record by record. They are
// only a hint: the block read must bracket what is sought, or the search halves as before.
struct Marcos {
    QByteArray versao;
    int64_t porBloco = 0;
    std::vector<char> registros;  // record k*porBloco, k = 0, 1, ...
};

std::mutex& mutexMarcos() {
    static std::mutex m;
    return m;
}

std::map<QString, std::shared_ptr<const Marcos>>& marcosPorArquivo() {
    static std::map<QString, std::shared_ptr<const Marcos>> marcos;
    return marcos;
}

// Files this small are searched by halving: a few reads, nothing worth keeping.
constexpr int64_t MinimoParaMarcos = 4096;

std::shared_ptr<const Marcos> marcosDe(ArquivoRegistros& a, int64_t n, int64_t porBloco) {
    if (n < MinimoParaMarcos) return nullptr;
    const QByteArray versao = a.versao();
    if (versao.isEmpty()) return nullptr;
    {
        std::lock_guard<std::mutex> trava(mutexMarcos());
        auto it = marcosPorArquivo().find(a.nome());
        if (it != marcosPorArquivo().end() && it->second->versao == versao && it->second->porBloco == porBloco)
            return it->second;
    }
    const int tamanho = a.tamanhoRegistro();
    auto marcos = std::make_shared<Marcos>();
    marcos->versao = versao;
    marcos->porBloco = porBloco;
    const int64_t leitura = std::max<int64_t>(porBloco, a.registrosPorBloco() / porBloco * porBloco);
    std::vector<char> bloco(size_t(leitura) * size_t(tamanho));
    for (int64_t inicio = 0; inicio < n; inicio += leitura) {
        const int64_t m = std::min(leitura, n - inicio);
        if (!a.posicione(inicio) || !a.leia(bloco.data(), m)) return nullptr;
        for (int64_t i = 0; i < m; i += porBloco)
            marcos->registros.insert(marcos->registros.end(), bloco.data() + i * tamanho,
                                     bloco.data() + (i + 1) * tamanho);
    }
    std::lock_guard<std::mutex> trava(mutexMarcos());
    marcosPorArquivo()[a.nome()] = marcos;
    return marcos;
}

}  // namespace

int32_t BusqueEmBlocos(ArquivoRegistros& a, const std::function<int(const char*)>& ordem, char* registro) {
    const int tamanho = a.tamanhoRegistro();
    const int64_t n = a.quantidade();
    if (n < 0) return -2;
    if (n == 0) return -1;
    const int64_t bloco = std::max<int64_t>(8, 8192 / tamanho);
    // The first record that does not sort before what is sought lies in [lo, hi].
    int64_t lo = 0, hi = n;
    // The block read, kept between searches: a lookup of every item reads one.
    thread_local std::vector<char> lidos;
    int64_t m = 0;
    if (const std::shared_ptr<const Marcos> marcos = marcosDe(a, n, bloco)) {
        // Marks before what is sought: the answer lies after the last of them, up to the next.
        const int64_t total = int64_t(marcos->registros.size()) / tamanho;
        int64_t antes = 0, depois = total;
        while (antes < depois) {
            const int64_t meio = antes + (depois - antes) / 2;
            (ordem(marcos->registros.data() + meio * tamanho) < 0 ? antes = meio + 1 : depois = meio);
        }
        const int64_t inicio = antes == 0 ? 0 : (antes - 1) * bloco;
        m = std::min(bloco + 1, n - inicio);
        lidos.resize(size_t(m) * size_t(tamanho));
        if (!a.posicione(inicio)) return -2;
        if (!a.leia(lidos.data(), m)) return -3;
        const bool comecaAntes = inicio == 0 || ordem(lidos.data()) < 0;
        const bool terminaDepois = inicio + m == n || ordem(lidos.data() + (m - 1) * tamanho) >= 0;
        if (comecaAntes && terminaDepois) lo = inicio;
        else m = 0;  // the marks are older than the file: halve
    }
    if (m == 0) {
        std::vector<char> r(static_cast<size_t>(tamanho));
        while (hi - lo > bloco) {
            const int64_t meio = lo + (hi - lo) / 2;
            if (!a.posicione(meio)) return -2;
            if (!a.leia(r.data())) return -3;
            (ordem(r.data()) < 0 ? lo = meio + 1 : hi = meio);
        }
        m = std::min(bloco + 1, n - lo);
        lidos.resize(size_t(m) * size_t(tamanho));
        if (!a.posicione(lo)) return -2;
        if (!a.leia(lidos.data(), m)) return -3;
    }
    // The block is in order: its first record that does not sort before, by halving in memory.
    int64_t antes = 0, depois = m;
    while (antes < depois) {
        const int64_t meio = antes + (depois - antes) / 2;
        (ordem(lidos.data() + meio * tamanho) < 0 ? antes = meio + 1 : depois = meio);
    }
    if (antes == m) return -1;
    const char* e = lidos.data() + antes * tamanho;
    if (ordem(e) > 0) return -1;
    std::copy_n(e, tamanho, registro);
    return a.posicione(lo + antes + 1) ? int32_t(lo + antes) : -2;
}

int32_t UltimaChave(const QString& arquivo, int tamanhoRegistro) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> a =
        AbraCadastro(arquivo, tamanhoRegistro, ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente ? -3 : -2;
    const int64_t n = a->quantidade();
    if (n < 0) return -1;
    if (n == 0) return 0;
    std::vector<char> registro(static_cast<size_t>(tamanhoRegistro));
    if (!a->posicione(n - 1) || !a->leia(registro.data())) return -1;
    return bytesRegistro::leia<int32_t>(registro.data());
}

TravaCadastro::TravaCadastro(const QString& nome, int esperaMilissegundos) : nome_(nome) {
    QElapsedTimer decorrido;
    decorrido.start();
    while (!(obtida_ = frmMain().TravarArquivoControle(nome_))) {
        if (decorrido.elapsed() >= esperaMilissegundos) break;
        QThread::msleep(1);
    }
    if (!obtida_)
        frmMain().SystemLog("Arquivo de controle " + nome_ + ".CTL ocupado por outro PDV da rede.");
}

TravaCadastro::~TravaCadastro() {
    if (obtida_) frmMain().LiberarArquivoControle(nome_);
}
