#include "coupon/efeitos_estoque.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/nota_no_disco.h"
#include "common/valores.h"
#include "coupon/apos_venda.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/clientes/clientes.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The note of a store whose sync waits for its commit, on this thread.
thread_local EfeitosEstoque* t_pendente = nullptr;

QString arquivoDe(char tipo) {
    switch (tipo) {
    case 'B': return ArquivoDados(ArquivoBicos);
    case 'T': return ArquivoDados(ArquivoTanques);
    case 'S': return ArquivoClientes();
    default: return ArquivoProdutosDados();
    }
}

int indiceDe(char tipo) { return tipo == 'B' ? 0 : tipo == 'T' ? 1 : tipo == 'S' ? 3 : 2; }

int tamanhoDe(char tipo) {
    switch (tipo) {
    case 'B': return RegBico::Tamanho;
    case 'T': return RegTanque::Tamanho;
    case 'S': return RegCliente::Tamanho;
    default: return RegProduto::Tamanho;
    }
}

QString nomeDe(char tipo, int32_t chave) {
    switch (tipo) {
    case 'B': return QStringLiteral("encerrante do bico ") + QString::number(chave);
    case 'T': return QStringLiteral("estoque do tanque ") + QString::number(chave);
    case 'S': return QStringLiteral("saldo do cliente ") + QString::number(chave);
    default: return QStringLiteral("estoque do produto ") + QString::number(chave);
    }
}

// The changed field of the record, raw.
int64_t valorDe(char tipo, const QByteArray& registro) {
    switch (tipo) {
    case 'B': return RegBico::deBytes(registro).leia<"EncerranteAtual">().bruto();
    case 'T': return RegTanque::deBytes(registro).leia<"Estoque">().bruto();
    case 'S': return RegCliente::deBytes(registro).leia<"SALDO">().bruto();
    default: return RegProduto::deBytes(registro).leia<"ESTOQUEATUAL">().bruto();
    }
}

// The record with the field (and the product's movement day) set, its check computed again.
QByteArray comValor(char tipo, const QByteArray& registro, int64_t valor, int32_t dia) {
    switch (tipo) {
    case 'B': {
        RegBico b = RegBico::deBytes(registro);
        b.grave<"EncerranteAtual">(Valor::deBruto(valor));
        b.grave<"CheckSum">(CalculeCheckSumBico(b));
        return b.bytes();
    }
    case 'T': {
        RegTanque t = RegTanque::deBytes(registro);
        t.grave<"Estoque">(Valor::deBruto(valor));
        t.grave<"CheckSum">(CalculeCheckSumTanque(t));
        return t.bytes();
    }
    case 'S': {
        RegCliente c = RegCliente::deBytes(registro);
        c.grave<"SALDO">(Valor::deBruto(valor));
        return c.bytes();
    }
    default: {
        RegProduto p = RegProduto::deBytes(registro);
        p.grave<"ESTOQUEATUAL">(Valor::deBruto(valor));
        if (dia > 0) p.grave<"DATAULTIMAMOVIMENTACAOESTOQUE">(dia);
        p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
        return p.bytes();
    }
    }
}

}  // namespace

QString ArquivoNotaEfeitosEstoque() {
    return caminho(frmMain().PastaPDV, QStringLiteral("EFEITOS_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

EfeitosEstoque::EfeitosEstoque(const QString& documento) : documento_(documento) {}

EfeitosEstoque::~EfeitosEstoque() {
    fecheLeituras();
    if (t_pendente == this) t_pendente = nullptr;
    if (pendente_ >= 0) ::close(pendente_);
}

bool EfeitosEstoque::trave(char tipo) {
    // All four taken at the first need, always in one order, so that two tills moving stock at
    // once (a store and a cancelling) never hold each other's next lock.
    if (!travaBicos_)
        for (const char t : {'B', 'T', 'P', 'S'}) traveSo(t);
    return traveSo(tipo);
}

bool EfeitosEstoque::traveSo(char tipo) {
    std::unique_ptr<TravaCadastro>& t = tipo == 'B'   ? travaBicos_
                                        : tipo == 'T' ? travaTanques_
                                        : tipo == 'S' ? travaClientes_
                                                      : travaProdutos_;
    if (t) return t->obtida();
    t = std::make_unique<TravaCadastro>(tipo == 'B'   ? QString::fromLatin1(TravaBicos)
                                        : tipo == 'T' ? QString::fromLatin1(TravaTanques)
                                        : tipo == 'S' ? QStringLiteral("CLIENTES")
                                                      : QString::fromLatin1(TravaProdutos));
    return t->obtida();
}

EfeitosEstoque::Efeito* EfeitosEstoque::efeito(char tipo, int32_t chave, bool& lido) {
    lido = false;
    for (Efeito& e : efeitos_)
        if (e.tipo == tipo && e.chave == chave) {
            lido = true;
            return &e;
        }
    if (!trave(tipo)) return nullptr;
    ArquivoRegistros* a = leitura(tipo);
    if (!a) return nullptr;
    QByteArray registro(tamanhoDe(tipo), '\0');
    const int32_t lugar = LeiaPorChave(*a, chave, registro.data());
    if (lugar < 0) return nullptr;
    Efeito e;
    e.tipo = tipo;
    e.chave = chave;
    e.registro = registro;
    e.lugar = lugar;
    e.antes = e.depois = valorDe(tipo, registro);
    efeitos_.push_back(e);
    return &efeitos_.back();
}

ArquivoRegistros* EfeitosEstoque::leitura(char tipo) {
    std::unique_ptr<ArquivoRegistros>& a = leituras_[size_t(indiceDe(tipo))];
    if (!a) a = AbraCadastro(arquivoDe(tipo), tamanhoDe(tipo));
    return a.get();
}

void EfeitosEstoque::fecheLeituras() {
    for (std::unique_ptr<ArquivoRegistros>& a : leituras_) a.reset();
}

bool EfeitosEstoque::bico(int32_t chave, Valor volume, Valor encerranteInformado) {
    bool lido = false;
    Efeito* e = efeito('B', chave, lido);
    if (!e) return false;
    RegBico b = RegBico::deBytes(e->registro);
    AltereEncerranteBico(b, volume, encerranteInformado);
    e->registro = b.bytes();
    e->depois = valorDe('B', e->registro);
    return true;
}

bool EfeitosEstoque::tanqueDoBico(int32_t chaveBico, Valor quantidade) {
    const int32_t tanque = ChaveTanqueLMCDoBico(chaveBico);
    if (tanque <= 0) return false;
    bool lido = false;
    Efeito* e = efeito('T', tanque, lido);
    if (!e) {
        frmMain().GravarLogMensal("Erro ao encontrar INDEXFIELD " + QString::number(tanque) +
                                  " ao atualizar estoque do combustível.");
        return false;
    }
    RegTanque t = RegTanque::deBytes(e->registro);
    AltereEstoqueTanque(t, quantidade);
    e->registro = t.bytes();
    e->depois = valorDe('T', e->registro);
    return true;
}

bool EfeitosEstoque::produto(int32_t chave, int sinal, Valor quantidade) {
    bool lido = false;
    Efeito* e = efeito('P', chave, lido);
    if (!e) return false;
    RegProduto p = RegProduto::deBytes(e->registro);
    // The food service's product keeps no stock.
    if (!AltereEstoqueProduto(p, sinal, quantidade)) return true;
    e->registro = p.bytes();
    e->depois = valorDe('P', e->registro);
    e->dia = p.leia<"DATAULTIMAMOVIMENTACAOESTOQUE">();
    return true;
}

bool EfeitosEstoque::cliente(int32_t chave, int sinal, Valor valor) {
    if (!configClientes().SaldoClientes) return true;
    bool lido = false;
    Efeito* e = efeito('S', chave, lido);
    if (!e) return false;
    e->depois += (sinal < 0 ? -valor : valor).bruto();
    e->registro = comValor('S', e->registro, e->depois, 0);
    return true;
}

bool EfeitosEstoque::anote(bool sincronizarDepois) {
    fecheLeituras();
    QStringList linhas{QStringLiteral("DOC=") + documento_};
    for (const Efeito& e : efeitos_)
        if (e.antes != e.depois)
            linhas << QStringLiteral("%1|%2|%3|%4|%5").arg(QChar::fromLatin1(e.tipo)).arg(e.chave).arg(e.antes).arg(e.depois).arg(e.dia);
    const QByteArray conteudo = linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    if (pendente_ >= 0) ::close(pendente_);
    pendente_ = -1;
    levadoPeloCommit_ = false;
    if (!sincronizarDepois) return NotaNoDisco::Grave(ArquivoNotaEfeitosEstoque(), conteudo);
    if (!NotaNoDisco::Grave(ArquivoNotaEfeitosEstoque(), conteudo, &pendente_, &soDados_)) return false;
    t_pendente = this;
    return true;
}

void AdianteNotaEfeitosParaTransacao(Conexao& conexao) {
    EfeitosEstoque* e = t_pendente;
    if (!e || e->pendente_ < 0 || !e->soDados_ || !CommitLevaArquivo(conexao, e->pendente_)) return;
    // Its bytes on the disk, waited for: the commit's first page written through flushes the disk.
    int r;
    do r = ::sync_file_range(e->pendente_, 0, 0,
                             SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    while (r != 0 && errno == EINTR);
    e->levadoPeloCommit_ = r == 0;
}

bool EfeitosEstoque::sincronizePendente() {
    if (t_pendente == this) t_pendente = nullptr;
    if (pendente_ < 0) return true;
    bool ok = levadoPeloCommit_;
    if (!ok) {
        int r;
        do r = ::fdatasync(pendente_);
        while (r != 0 && errno == EINTR);
        ok = r == 0;
    }
    ::close(pendente_);
    pendente_ = -1;
    return ok;
}

bool EfeitosEstoque::tem(char tipo) const {
    for (const Efeito& e : efeitos_)
        if (e.tipo == tipo && e.antes != e.depois) return true;
    return false;
}

bool NotaEfeitosCobre(const QString& documento, char tipo) {
    QByteArray conteudo;
    if (!NotaNoDisco::Leia(ArquivoNotaEfeitosEstoque(), conteudo)) return false;
    const QStringList linhas = QString::fromLatin1(conteudo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (linhas.value(0) != QStringLiteral("DOC=") + documento) return false;
    for (qsizetype i = 1; i < linhas.size(); ++i)
        if (linhas[i].startsWith(QChar::fromLatin1(tipo) + QLatin1Char('|'))) return true;
    return false;
}

bool EfeitosEstoque::retome() {
    QByteArray conteudo;
    if (!NotaNoDisco::Leia(ArquivoNotaEfeitosEstoque(), conteudo)) return false;
    const QStringList linhas = QString::fromLatin1(conteudo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (linhas.value(0) != QStringLiteral("DOC=") + documento_) return false;
    std::vector<Efeito> lidos;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(u'|');
        if (c.size() != 5 || c[0].size() != 1) return false;
        Efeito e;
        e.tipo = c[0][0].toLatin1();
        e.chave = c[1].toInt();
        e.antes = c[2].toLongLong();
        e.depois = c[3].toLongLong();
        e.dia = c[4].toInt();
        if (e.tipo != 'B' && e.tipo != 'T' && e.tipo != 'P' && e.tipo != 'S') return false;
        lidos.push_back(e);
    }
    fecheLeituras();
    for (const Efeito& e : lidos)
        if (!trave(e.tipo)) return false;
    efeitos_ = std::move(lidos);
    return true;
}

// The record written where it still holds its value before: looked for first at the place it was
// read, through the keyed search when another till's insert or removal has moved it since.
void EfeitosEstoque::aplique(const Efeito& e, ArquivoRegistros* a, bool tomado, bool jaAplicados) {
    EstadoMain& m = frmMain();
    QByteArray registro(tamanhoDe(e.tipo), '\0');
    int64_t lugar = -4;
    if (a && tomado) {
        lugar = e.lugar >= 0 ? PrimeiroDaChaveNoLugar(*a, e.lugar, e.chave, registro.data()) : -1;
        if (lugar < 0) lugar = BusqueRegistroPorChave(*a, e.chave, registro.data());
    }
    bool ok = lugar >= 0 && bytesRegistro::leia<int32_t>(registro.constData()) == e.chave;
    if (ok) {
        const int64_t atual = valorDe(e.tipo, registro);
        if (atual == e.depois) return;
        if (atual != e.antes) {
            // Changed by another till since the note: its value is not this document's to set.
            const QString texto = QStringLiteral("O ") + nomeDe(e.tipo, e.chave) +
                                  QStringLiteral(" foi alterado por outro PDV antes de receber o movimento do documento ") +
                                  documento_ + QStringLiteral(" (antes ") + ValorToTexto(Valor::deBruto(e.antes)) +
                                  QStringLiteral(", depois ") + ValorToTexto(Valor::deBruto(e.depois)) +
                                  QStringLiteral(", atual ") + ValorToTexto(Valor::deBruto(atual)) + ')';
            m.SystemLog(texto);
            if (!jaAplicados) MostreMensagem(QStringLiteral("ATENÇÃO\r\r") + texto + QStringLiteral(". Confira-o!"));
            return;
        }
        const QByteArray novo = comValor(e.tipo, registro, e.depois, e.dia);
        ok = a->posicione(lugar) && a->grave(novo.constData());
    }
    if (!ok) {
        const QString texto = QStringLiteral("Erro em disco ao gravar o ") + nomeDe(e.tipo, e.chave) +
                              QStringLiteral(" do documento ") + documento_;
        m.SystemLog(texto);
        MostreMensagem(texto + '!');
    }
}

void EfeitosEstoque::apliqueNoLugar(bool jaAplicados) {
    fecheLeituras();
    // One open of each file for all its records, taken for the change.
    for (const char tipo : {'B', 'T', 'P', 'S'}) {
        std::unique_ptr<ArquivoRegistros> a;
        bool aberto = false, tomado = false;
        for (const Efeito& e : efeitos_) {
            if (e.tipo != tipo || e.antes == e.depois) continue;
            const int tamanho = tamanhoDe(tipo);
            if (!aberto) {
                aberto = true;
                a = abraArquivoRegistros(arquivoDe(tipo), tamanho);
                tomado = a && a->tomeParaMudanca();
            }
            aplique(e, a.get(), tomado, jaAplicados);
        }
    }
}

std::vector<std::pair<QString, int>> EfeitosEstoque::arquivos() const {
    std::vector<std::pair<QString, int>> l;
    for (const char tipo : {'B', 'T', 'P', 'S'})
        for (const Efeito& e : efeitos_)
            if (e.tipo == tipo) {
                l.emplace_back(arquivoDe(tipo), tamanhoDe(tipo));
                break;
            }
    return l;
}
