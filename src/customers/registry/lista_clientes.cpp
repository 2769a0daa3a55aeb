#include "customers/registry/lista_clientes.h"

#include "common/estado.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "registry/arquivos_cadastros.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

ListaClientesPaginada::ListaClientesPaginada() : arquivo_(ArquivoIndiceNomesClientes()) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo_, RegIndiceNomeCliente::Tamanho);
    entradas_ = a ? std::max<int64_t>(0, a->quantidade()) : 0;
}

bool ListaClientesPaginada::leia(int64_t posicao, LinhaListaClientes& linha) const {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo_, RegIndiceNomeCliente::Tamanho);
    RegIndiceNomeCliente e;
    if (!a || !a->posicione(posicao) || !a->leia(e.dados())) return false;
    linha.nome = e.leia<"NOME">();
    linha.codigo = e.leia<"CODIGO">().parteInteira();
    linha.indice = e.leia<"INDEXFIELD">();
    linha.posicao = posicao;
    RegCliente c;
    linha.bloqueado = ReturnCliente_ByIndex(c, linha.indice) && c.leia<"SITUACAO">() == 1;
    return true;
}

void ListaClientesPaginada::mostrePagina(int64_t posicao) {
    if (ocupado_) return;
    ocupado_ = true;
    linhas_.clear();
    posicao = std::clamp<int64_t>(posicao, 0, std::max<int64_t>(0, entradas_ - 1));
    for (int64_t p = posicao; p < entradas_ && linhas_.size() < TamanhoPagina; ++p) {
        LinhaListaClientes l;
        if (!leia(p, l)) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Erro de leitura em disco!"));
            continue;
        }
        linhas_.append(l);
    }
    selecionada_ = std::clamp(selecionada_, 0, std::max(0, int(linhas_.size()) - 1));
    ocupado_ = false;
    selecione(selecionada_);
}

void ListaClientesPaginada::selecione(int linha) {
    if (linhas_.isEmpty()) return;
    selecionada_ = std::clamp(linha, 0, int(linhas_.size()) - 1);
    limite_ = Valor();
    RegCliente c;
    if (configClientes().ExibirLimiteCredito && ReturnCliente_ByIndex(c, linhas_.at(selecionada_).indice))
        limite_ = c.leia<"LIMITE">() + c.leia<"SALDO">();
}

void ListaClientesPaginada::posicioneNoTexto(const QString& texto) {
    if (texto.isEmpty()) return;
    const int64_t p = PosicaoNomeCliente(texto);
    selecionada_ = 0;
    mostrePagina(p);
}

bool ListaClientesPaginada::tecla(int chave) {
    if (ocupado_) return true;
    const int ultima = int(linhas_.size()) - 1;
    switch (chave) {
    case Qt::Key_Home:
        mostrePagina(0);
        return true;
    case Qt::Key_End:
        mostrePagina(std::max<int64_t>(0, entradas_ - TamanhoPagina));
        return true;
    case Qt::Key_PageDown:
        if (ultima < 0) return true;
        if (selecionada_ < ultima) {
            selecione(ultima);
        } else if (linhas_.at(ultima).posicao + 1 < entradas_) {
            selecionada_ = 0;
            mostrePagina(linhas_.at(ultima).posicao);
        }
        return true;
    case Qt::Key_PageUp:
        if (ultima < 0) return true;
        if (selecionada_ > 0) {
            selecione(0);
        } else {
            // The sixteen entries that end two places before the first row.
            const int64_t primeira = linhas_.first().posicao;
            mostrePagina(primeira <= 17 ? 0 : primeira - 17);
            selecione(0);
        }
        return true;
    case Qt::Key_Down:
        if (ultima < 0) return true;
        if (selecionada_ < ultima) {
            selecione(selecionada_ + 1);
        } else {
            LinhaListaClientes l;
            if (linhas_.at(ultima).posicao + 1 >= entradas_ || !leia(linhas_.at(ultima).posicao + 1, l)) return true;
            if (linhas_.size() >= TamanhoPagina) linhas_.removeFirst();
            linhas_.append(l);
            selecione(int(linhas_.size()) - 1);
        }
        return true;
    case Qt::Key_Up:
        if (ultima < 0) return true;
        if (selecionada_ > 0) {
            selecione(selecionada_ - 1);
        } else {
            LinhaListaClientes l;
            if (linhas_.first().posicao <= 0 || !leia(linhas_.first().posicao - 1, l)) return true;
            linhas_.prepend(l);
            if (linhas_.size() > TamanhoPagina) linhas_.removeLast();
            selecione(0);
        }
        return true;
    default:
        return false;
    }
}

int32_t ListaClientesPaginada::escolhido() const {
    return linhas_.isEmpty() ? 0 : linhas_.at(selecionada_).indice;
}

void ListaClientesPaginada::abraBusca(const QString& caractere) {
    buscaVisivel_ = true;
    textoBusca_ = caractere.trimmed().isEmpty() ? QString() : UpperCaseSemAcentos(caractere.left(1));
}

void ListaClientesPaginada::digiteBusca(const QString& texto) {
    textoBusca_ = texto.toUpper().left(40);
    digitado_ = true;
}

bool ListaClientesPaginada::localize() {
    const QString texto = textoBusca_.trimmed();
    if (texto.isEmpty()) return false;
    if (digitado_) {
        digitado_ = false;
        abortado_ = false;
        achados_.clear();
        proximoAchado_ = 0;
        EstadoMain& m = frmMain();
        m.ProcessandoAbrir(QStringLiteral("Localizando cliente, aguarde..."));
        std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo_, RegIndiceNomeCliente::Tamanho);
        RegIndiceNomeCliente e;
        for (int64_t p = 0; a && p < entradas_; ++p) {
            if (a->posicione(p) && a->leia(e.dados()) && e.leia<"NOME">().contains(texto)) achados_.append(p);
            if (p % 256 == 0) {
                QCoreApplication::processEvents();
                m.ProcessandoProgresso(int(p * 100 / std::max<int64_t>(1, entradas_)));
                if (m.ProcessandoTeclaPressionada() &&
                    MostreDialogoMensagem(QStringLiteral("ESC pressionado"), QStringLiteral("Deseja abortar o processo?"),
                                          mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes) {
                    abortado_ = true;
                    break;
                }
            }
        }
        m.ProcessandoFechar();
    }
    if (achados_.isEmpty()) {
        if (!abortado_) TfrmMyTimerDialog::MostreInformacao("Cliente " + texto + " não encontrado");
        return false;
    }
    const int64_t p = achados_.at(proximoAchado_);
    proximoAchado_ = (proximoAchado_ + 1) % int(achados_.size());
    selecionada_ = 0;
    mostrePagina(p);
    return true;
}

bool ListaClientesPaginada::limiteVisivel() const { return configClientes().ExibirLimiteCredito; }

QString ListaClientesPaginada::limiteDisponivel() const { return ValorToTextoMilhar(2, limite_); }

bool ListaClientesPaginada::limiteBaixo() const { return limite_ < Valor::deInteiro(500); }
