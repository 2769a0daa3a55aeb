#include "customers/registry/lista_clientes_tipo.h"

#include "customers/forms/frmclientes_tipo_droplist.h"

#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "registry/arquivos_cadastros.h"

#include <memory>

namespace {

std::unique_ptr<ArquivoRegistros> abraIndiceNomes() {
    return AbraCadastro(ArquivoIndiceNomesClientes(), RegIndiceNomeCliente::Tamanho);
}

}  // namespace

int64_t ListaClientesTipo::total() const {
    std::unique_ptr<ArquivoRegistros> a = abraIndiceNomes();
    return a ? std::max<int64_t>(0, a->quantidade()) : 0;
}

QString ListaClientesTipo::dica() const {
    return filtro_ == 1 ? QStringLiteral("Tecle TAB para exibir todos os clientes...")
                        : QStringLiteral("Tecle TAB para exibir apenas os clientes bloqueados...");
}

bool ListaClientesTipo::passa(int64_t posicao, Linha& l) const {
    std::unique_ptr<ArquivoRegistros> a = abraIndiceNomes();
    RegIndiceNomeCliente e;
    if (!a || !a->posicione(posicao) || !a->leia(e.dados())) return false;
    RegCliente r;
    if (!ReturnCliente_ByIndex(r, e.leia<"INDEXFIELD">())) return false;
    if (filtro_ != 2 && r.leia<"SITUACAO">() != filtro_) return false;
    l.nome = r.leia<"NOME">();
    l.codigo = IntToStrZeros(13, e.leia<"CODIGO">().parteInteira());
    l.tipo = DescricaoTipoCliente(r.leia<"TIPO">());
    l.indice = e.leia<"INDEXFIELD">();
    l.posicao = posicao;
    l.bloqueado = r.leia<"SITUACAO">() != 0;
    l.creditoDisponivel = r.leia<"LIMITE">() + r.leia<"SALDO">();
    return true;
}

void ListaClientesTipo::preenchaAbaixo(int64_t posicao, bool incluir) {
    const int64_t n = total();
    for (int64_t p = incluir ? posicao : posicao + 1; p < n; ++p) {
        Linha l;
        if (!passa(p, l)) continue;
        if (linhas_.size() >= Pagina) linhas_.removeFirst();
        linhas_.append(l);
        if (incluir && linhas_.size() >= Pagina) break;
        if (!incluir) {
            selecionada_ = int(linhas_.size()) - 1;
            return;
        }
    }
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) selecionada_ = linhas_.isEmpty() ? -1 : 0;
}

void ListaClientesTipo::Home() {
    linhas_.clear();
    selecionada_ = -1;
    preenchaAbaixo(0, true);
}

void ListaClientesTipo::End() {
    linhas_.clear();
    for (int64_t p = total() - 1; p >= 0 && linhas_.size() < Pagina; --p) {
        Linha l;
        if (passa(p, l)) linhas_.prepend(l);
    }
    selecionada_ = int(linhas_.size()) - 1;
}

void ListaClientesTipo::PageDown() {
    if (linhas_.isEmpty() || selecionada_ != linhas_.size() - 1) {
        if (!linhas_.isEmpty()) selecionada_ = int(linhas_.size()) - 1;
        return;
    }
    const int64_t de = linhas_.last().posicao;
    const QList<Linha> antes = linhas_;
    linhas_.clear();
    selecionada_ = -1;
    preenchaAbaixo(de + 1, true);
    if (linhas_.isEmpty()) {
        linhas_ = antes;
        selecionada_ = int(linhas_.size()) - 1;
    }
}

void ListaClientesTipo::PageUp() {
    if (linhas_.isEmpty() || selecionada_ != 0) {
        if (!linhas_.isEmpty()) selecionada_ = 0;
        return;
    }
    QList<Linha> novas;
    for (int64_t p = linhas_.first().posicao - 1; p >= 0 && novas.size() < Pagina; --p) {
        Linha l;
        if (passa(p, l)) novas.prepend(l);
    }
    if (novas.isEmpty()) return;
    linhas_ = novas;
    selecionada_ = 0;
}

void ListaClientesTipo::Down() {
    if (linhas_.isEmpty()) return;
    if (selecionada_ < linhas_.size() - 1) {
        ++selecionada_;
        return;
    }
    preenchaAbaixo(linhas_.last().posicao, false);
}

void ListaClientesTipo::Up() {
    if (linhas_.isEmpty()) return;
    if (selecionada_ > 0) {
        --selecionada_;
        return;
    }
    for (int64_t p = linhas_.first().posicao - 1; p >= 0; --p) {
        Linha l;
        if (!passa(p, l)) continue;
        if (linhas_.size() >= Pagina) linhas_.removeLast();
        linhas_.prepend(l);
        selecionada_ = 0;
        return;
    }
}

void ListaClientesTipo::Tab() {
    filtro_ = filtro_ == 2 ? 1 : 2;
    Home();
}

void ListaClientesTipo::PosicioneListaClientesTipo(const QString& texto) {
    const QString t = UpperCaseAcentuado(texto.trimmed());
    linhas_.clear();
    selecionada_ = -1;
    preenchaAbaixo(t.isEmpty() ? 0 : PosicaoNomeCliente(t), true);
}

bool ListaClientesTipo::LocalizeClientePorNome(const QString& texto, bool editado) {
    if (editado) {
        achados_.clear();
        proximo_ = 0;
        std::unique_ptr<ArquivoRegistros> a = abraIndiceNomes();
        const int64_t n = a ? a->quantidade() : 0;
        RegIndiceNomeCliente e;
        for (int64_t p = 0; p < n; ++p)
            if (a->posicione(p) && a->leia(e.dados()) && e.leia<"NOME">().contains(texto)) achados_ << p;
    }
    if (achados_.isEmpty()) {
        MostreInformacao("Cliente " + texto + " não encontrado");
        return false;
    }
    if (proximo_ >= achados_.size()) proximo_ = 0;
    linhas_.clear();
    selecionada_ = -1;
    preenchaAbaixo(achados_.at(proximo_++), true);
    return true;
}

void ListaClientesTipo::abraBusca(const QString& inicio) {
    buscaVisivel_ = true;
    textoBusca_ = UpperCaseSemAcentos(inicio.trimmed());
    buscaEditada_ = true;
}

void ListaClientesTipo::digiteBusca(const QString& texto) {
    textoBusca_ = texto.toUpper();
    buscaEditada_ = true;
}

bool ListaClientesTipo::localize() {
    const QString texto = textoBusca_.trimmed();
    if (texto.isEmpty()) return false;
    const bool achou = LocalizeClientePorNome(texto, buscaEditada_);
    buscaEditada_ = false;
    return achou;
}

bool ListaClientesTipo::limiteVisivel() const { return configClientes().ExibirLimiteCredito; }

QString ListaClientesTipo::limiteDisponivel() const {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return ValorToTextoMilhar(2, Valor());
    return ValorToTextoMilhar(2, linhas_.at(selecionada_).creditoDisponivel);
}

bool ListaClientesTipo::limiteBaixo() const {
    return selecionada_ >= 0 && selecionada_ < linhas_.size() &&
           linhas_.at(selecionada_).creditoDisponivel < Valor::deInteiro(500);
}

int64_t ListaClientesTipo::resultado() const {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return 0;
    const Linha& l = linhas_.at(selecionada_);
    if (!selecao_) return l.indice;
    // The whole 13-digit code: it does not fit 32 bits.
    return l.bloqueado ? -1 : l.codigo.toLongLong();
}

int64_t EscolhaClientePorTipo(const QString& texto, bool selecao) {
    TfrmClientes_Tipo_DropList lista(selecao);
    lista.logica().PosicioneListaClientesTipo(texto);
    lista.sincronize();
    operador().exibaModal(lista, QString::fromLatin1(TfrmClientes_Tipo_DropList::NomeForma));
    return lista.escolhido() ? lista.resultado() : -1;
}
